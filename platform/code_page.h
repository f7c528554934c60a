#pragma once

#include <string>
#include <string_view>

// The system's 8-bit code page: files without a byte-order mark and the plain
// save form. UTF-8 on Linux (no byte is lost through a load and a save), the
// ANSI code page on Windows.
// Decodes into out, which has room for bytes.size() units; answers the units written.
std::size_t DecodeAnsiInto(char16_t* out, std::string_view bytes);
void AppendUtf16AsAnsi(std::string& out, std::u16string_view text);

// Whether the code page is UTF-8, whose encoded texts are found exactly where their characters are.
#ifdef _WIN32
inline constexpr bool kCodePageIsUtf8 = false;
#else
inline constexpr bool kCodePageIsUtf8 = true;
#endif
