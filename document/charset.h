#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// One direction-free conversion between a named encoding and UTF-16, strict both
// ways: a byte sequence without a character, or a character without bytes, is an
// error, never a substitute. Each call converts a whole range of text that ends
// between characters (every encoding here is stateless and keeps LF as itself).
class CharsetConverter {
public:
    virtual ~CharsetConverter() = default;
    // Appends the text of bytes to out; false when some bytes are no character.
    virtual bool decode(std::string_view bytes, std::u16string& out) = 0;
    // Appends the bytes of text to out; on a character the encoding lacks, answers its
    // index in text (out then holds an unspecified part of the bytes).
    virtual std::optional<std::size_t> encode(std::u16string_view text, std::string& out) = 0;
};

// The converter for an encoding of kNamedEncodings: ICU's, iconv's where ICU has none,
// the system code page's on Windows. None when this build has no way to convert it.
std::unique_ptr<CharsetConverter> OpenCharset(std::string_view name);

// The backends, each none where it is not built or does not know the name.
std::unique_ptr<CharsetConverter> OpenIcuCharset(const std::string& name);
std::unique_ptr<CharsetConverter> OpenIconvCharset(const std::string& name);
std::unique_ptr<CharsetConverter> OpenWindowsCharset(const std::string& name);
