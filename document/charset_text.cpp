#include "document/charset_text.h"

#include "platform/utf8.h"

#include <algorithm>

namespace {

// The end of the next piece from start: after the first line feed at or past start + pieceBytes
// (every encoding here keeps LF as itself), or the end.
std::size_t PieceEnd(std::string_view bytes, std::size_t start, std::size_t pieceBytes)
{
    if (bytes.size() - start <= pieceBytes)
        return bytes.size();
    const std::size_t lf = bytes.find('\n', start + pieceBytes - 1);
    return lf == std::string_view::npos ? bytes.size() : lf + 1;
}

bool Holds(CharsetConverter& charset, std::u16string_view character)
{
    std::string ignored;
    return !charset.encode(character, ignored);
}

// The characters from at on that the charset cannot hold, a few dozen at most, as UTF-8.
std::string UnheldRun(CharsetConverter& charset, std::u16string_view text, std::size_t at)
{
    constexpr std::size_t kMostUnits = 40;
    std::size_t end = at;
    while (end < text.size() && end - at < kMostUnits) {
        const bool pair = end + 1 < text.size() && text[end] >= 0xD800 && text[end] < 0xDC00;
        const std::size_t length = pair ? 2 : 1;
        if (end > at && Holds(charset, text.substr(end, length)))
            break;
        end += length;
    }
    std::string run;
    AppendUtf16AsUtf8(run, text.substr(at, end - at));
    return run;
}

}  // namespace

std::optional<std::string> CharsetToUtf8(std::string_view bytes, CharsetConverter& charset, std::size_t pieceBytes)
{
    std::string utf8;
    std::u16string text;
    std::string back;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = PieceEnd(bytes, start, std::max<std::size_t>(pieceBytes, 1));
        const std::string_view piece = bytes.substr(start, end - start);
        text.clear();
        back.clear();
        if (!charset.decode(piece, text) || charset.encode(text, back) || back != piece)
            return std::nullopt;
        AppendUtf16AsUtf8(utf8, text);
        start = end;
    }
    return utf8;
}

CharsetWriter::CharsetWriter(CharsetConverter& charset, std::string name, const ByteSink& sink,
                             std::size_t pieceBytes)
    : charset_(charset), name_(std::move(name)), sink_(sink), pieceBytes_(std::max<std::size_t>(pieceBytes, 1))
{
}

void CharsetWriter::write(std::string_view utf8)
{
    const std::size_t lastLf = utf8.rfind('\n');
    if (lastLf == std::string_view::npos) {
        pending_ += utf8;
        return;
    }
    std::string_view lines = utf8.substr(0, lastLf + 1);
    if (!pending_.empty()) {
        // What was held ends at the piece's first line.
        const std::size_t firstLf = lines.find('\n');
        pending_ += lines.substr(0, firstLf + 1);
        convert(pending_);
        pending_.clear();
        lines.remove_prefix(firstLf + 1);
    }
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = PieceEnd(lines, start, pieceBytes_);
        convert(lines.substr(start, end - start));
        start = end;
    }
    pending_ = utf8.substr(lastLf + 1);
}

void CharsetWriter::finish()
{
    if (!pending_.empty())
        convert(pending_);
    pending_.clear();
}

void CharsetWriter::convert(std::string_view utf8)
{
    text_.clear();
    AppendUtf8AsUtf16(text_, utf8);
    bytes_.clear();
    if (const std::optional<std::size_t> unheld = charset_.encode(text_, bytes_))
        throw CannotEncode("cannot be written in " + name_ + ": the new text holds '" +
                           UnheldRun(charset_, text_, *unheld) + "'");
    sink_(bytes_);
}

void WriteInEncodingOf(const Document& document, const ByteSink& sink,
                       const std::function<void(const ByteSink&)>& write)
{
    if (document.encoding != TextEncoding::Charset) {
        write(sink);
        return;
    }
    const std::unique_ptr<CharsetConverter> charset = OpenCharset(document.charset.name);
    if (!charset)
        throw CannotEncode("cannot be written in " + document.charset.name + ": this build cannot convert it");
    CharsetWriter writer(*charset, document.charset.name, sink);
    write([&writer](std::string_view utf8) { writer.write(utf8); });
    writer.finish();
}
