#pragma once

#include <string>
#include <string_view>

// UTF-8 <-> UTF-16 that loses no byte: a byte that is not part of a valid UTF-8
// sequence becomes the code unit U+DC00 + byte, and that unit is written back as
// the same byte. Any other lone surrogate is written as "?".
void AppendUtf8AsUtf16(std::u16string& out, std::string_view bytes);
void AppendUtf16AsUtf8(std::string& out, std::u16string_view text);

// Decodes into out, which has room for bytes.size() units; answers the units written.
std::size_t DecodeUtf8Into(char16_t* out, std::string_view bytes);

std::u16string Utf8ToUtf16(std::string_view bytes);
