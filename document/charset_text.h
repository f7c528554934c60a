#pragma once

#include "document/charset.h"
#include "document/document.h"
#include "document/save.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A charset converts this much at a time at most, cut after a line feed.
inline constexpr std::size_t kCharsetPieceBytes = 1 << 20;

// A file's bytes as UTF-8 text, when every byte sequence is a character of the charset
// and the text converts back to the very same bytes; none otherwise.
std::optional<std::string> CharsetToUtf8(std::string_view bytes, CharsetConverter& charset,
                                         std::size_t pieceBytes = kCharsetPieceBytes);

// A save's new text holds a character its file's encoding cannot hold.
class CannotEncode : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Takes UTF-8 text in pieces of any size and hands on its bytes in a charset, a few
// lines at a time. A character the charset lacks throws CannotEncode.
class CharsetWriter {
public:
    CharsetWriter(CharsetConverter& charset, std::string name, const ByteSink& sink,
                  std::size_t pieceBytes = kCharsetPieceBytes);
    void write(std::string_view utf8);
    // Converts what is still held.
    void finish();

private:
    void convert(std::string_view utf8);
    CharsetConverter& charset_;
    std::string name_;
    const ByteSink& sink_;
    std::size_t pieceBytes_;
    std::string pending_;  // after the last line feed written
    std::u16string text_;
    std::string bytes_;
};

// Runs write with a sink for the document's text: for a file in a named encoding, one
// that takes UTF-8 and hands on the encoding's bytes to sink; for any other, sink itself.
void WriteInEncodingOf(const Document& document, const ByteSink& sink,
                       const std::function<void(const ByteSink&)>& write);
