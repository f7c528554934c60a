#include "document/decode.h"

#include "document/charset.h"
#include "document/charset_text.h"
#include "document/detect.h"
#include "platform/code_page.h"
#include "platform/memory_block.h"
#include "platform/utf8.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Line = LineBuffer::Line;

bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

TextEncoding EncodingByMark(std::string_view bytes)
{
    if (StartsWith(bytes, "\xFF\xFE"))
        return TextEncoding::Utf16LittleEndian;
    if (StartsWith(bytes, "\xFE\xFF"))
        return TextEncoding::Utf16BigEndian;
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        return TextEncoding::Utf8WithMark;
    return TextEncoding::CodePage;
}

// Calls addLine(from, to, break) for every line of [begin, end), where CR LF, LF
// and CR each end a line (a last line without one gets the first break seen, LF
// when there is none), and answers whether the text ended with a line break.
template <typename AddLine>
bool SplitLines(const char16_t* begin, const char16_t* end, AddLine addLine, LineBreak& firstBreak)
{
    firstBreak = LineBreak::LF;
    bool sawBreak = false;
    const char16_t* start = begin;
    while (start < end) {
        const char16_t* lineEnd = std::find_if(start, end, [](char16_t unit) { return unit == u'\n' || unit == u'\r'; });
        if (lineEnd == end) {
            addLine(start, lineEnd, firstBreak);
            return false;
        }
        const bool crLf = *lineEnd == u'\r' && lineEnd + 1 < end && lineEnd[1] == u'\n';
        const LineBreak lineBreak = crLf ? LineBreak::CRLF : *lineEnd == u'\r' ? LineBreak::CR : LineBreak::LF;
        if (!sawBreak)
            firstBreak = lineBreak, sawBreak = true;
        addLine(start, lineEnd, lineBreak);
        start = lineEnd + (crLf ? 2 : 1);
    }
    return begin != end;
}

LineBuffer DecodeUtf16(std::string_view bytes, bool bigEndian, std::size_t markLength)
{
    const std::size_t size = bytes.size() / 2;
    std::shared_ptr<char16_t[]> text = AllocateTextBlock(size);
    for (std::size_t i = 0; i < size; ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = bigEndian ? static_cast<char16_t>(first << 8 | second) : static_cast<char16_t>(second << 8 | first);
    }
    std::vector<Line> lines;
    LineBreak firstBreak = LineBreak::LF;
    const auto addLine = [&](const char16_t* from, const char16_t* to, LineBreak lineBreak) {
        const auto units = static_cast<std::size_t>(to - from);
        lines.push_back({from, units, static_cast<std::uint32_t>(std::min<std::size_t>(units, UINT32_MAX)), lineBreak,
                         true});
    };
    const bool endsWithBreak = SplitLines(text.get(), text.get() + size, addLine, firstBreak);
    return LineBuffer::Wide(std::move(text), std::move(lines), endsWithBreak, firstBreak, markLength);
}

void DecodeWide(Document& document, std::string_view text, std::size_t markLength)
{
    document.buffer = DecodeUtf16(text, IsBigEndian(document.encoding), markLength);
    if (text.size() % 2 != 0)
        document.oddTail = text.substr(text.size() - 1);
}

// An 8-bit file's lines stay its own bytes; each is decoded only when an edit looks at it.
void DecodeBytes(Document& document, const FileBytes& bytes, std::size_t markLength)
{
    const LineCodec codec = document.encoding == TextEncoding::CodePage
                                ? LineCodec{DecodeAnsiInto, AppendUtf16AsAnsi, kCodePageIsUtf8}
                                : LineCodec{DecodeUtf8Into, AppendUtf16AsUtf8, true};
    document.buffer = LineBuffer::Bytes(bytes.data, bytes.size, markLength, codec, bytes.forgetPages);
}

void DecodeMarked(Document& document, const FileBytes& bytes)
{
    const std::size_t markLength = MarkOf(document.encoding).size();
    if (IsUtf16(document.encoding))
        DecodeWide(document, bytes.view().substr(markLength), markLength);
    else
        DecodeBytes(document, bytes, markLength);
}

// A file in a named encoding is edited as its text in UTF-8; answers why it cannot be.
std::string DecodeCharset(Document& document, const FileBytes& bytes, const UnmarkedReading& reading)
{
    const std::unique_ptr<CharsetConverter> charset = OpenCharset(reading.charset);
    std::optional<std::string> utf8;
    if (charset)
        utf8 = CharsetToUtf8(bytes.view(), *charset);
    if (!utf8) {
        document.encoding = TextEncoding::CodePage;
        DecodeBytes(document, bytes, 0);
        if (reading.detected)
            return {};
        return charset ? "its bytes do not read and write back the same in " + reading.charset
                       : "this build cannot convert " + reading.charset;
    }
    document.encoding = TextEncoding::Charset;
    auto text = std::make_shared<const std::string>(std::move(*utf8));
    document.charset = {reading.charset, reading.detected, text};
    document.buffer = LineBuffer::Bytes(std::shared_ptr<const char[]>(text, text->data()), text->size(), 0,
                                        {DecodeUtf8Into, AppendUtf16AsUtf8, true});
    return {};
}

std::string DecodeUnmarked(Document& document, const FileBytes& bytes, const UnmarkedReading& reading)
{
    using Kind = UnmarkedReading::Kind;
    switch (reading.kind) {
    case Kind::Utf16LittleEndian:
    case Kind::Utf16BigEndian:
        document.encoding = reading.kind == Kind::Utf16BigEndian ? TextEncoding::Utf16BigEndianUnmarked
                                                                 : TextEncoding::Utf16LittleEndianUnmarked;
        DecodeWide(document, bytes.view(), 0);
        return {};
    case Kind::Utf8:
    case Kind::CodePage:
        document.encoding = reading.kind == Kind::Utf8 ? TextEncoding::Utf8 : TextEncoding::CodePage;
        DecodeBytes(document, bytes, 0);
        return {};
    case Kind::Charset: return DecodeCharset(document, bytes, reading);
    }
    return {};
}

}  // namespace

bool LooksBinary(std::string_view bytes)
{
    if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF"))
        return false;
    return bytes.substr(0, 8000).find('\0') != std::string_view::npos;
}

bool LooksBinary(std::string_view bytes, const EncodingChoice& choice)
{
    if (!LooksBinary(bytes))
        return false;
    return choice.rule != EncodingRule::Automatic || EncodingByMark(bytes) != TextEncoding::CodePage ||
           !Utf16ByNuls(bytes);
}

DecodeOutcome DecodeAs(FileBytes bytes, const EncodingChoice& choice)
{
    DecodeOutcome outcome;
    Document& document = outcome.document;
    document.encoding = EncodingByMark(bytes.view());
    if (document.encoding == TextEncoding::CodePage)
        outcome.refusal = DecodeUnmarked(document, bytes, ReadingOf(bytes.view(), choice));
    else
        DecodeMarked(document, bytes);
    document.bytes = std::move(bytes);
    return outcome;
}

Document DecodeDocument(FileBytes bytes)
{
    Document document;
    document.encoding = EncodingByMark(bytes.view());
    if (document.encoding == TextEncoding::CodePage)
        DecodeBytes(document, bytes, 0);
    else
        DecodeMarked(document, bytes);
    document.bytes = std::move(bytes);
    return document;
}

LineBuffer DecodeDocument(std::string_view bytes)
{
    const auto copy = std::make_shared<const std::string>(bytes);
    FileBytes file;
    file.data = std::shared_ptr<const char[]>(copy, copy->data());
    file.size = copy->size();
    return DecodeDocument(std::move(file)).buffer;
}
