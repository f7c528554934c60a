#include "document/decode.h"

#include "platform/code_page.h"
#include "platform/memory_block.h"
#include "platform/utf8.h"

#include <algorithm>
#include <memory>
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

}  // namespace

bool LooksBinary(std::string_view bytes)
{
    if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF"))
        return false;
    return bytes.substr(0, 8000).find('\0') != std::string_view::npos;
}

Document DecodeDocument(FileBytes bytes)
{
    Document document;
    const std::string_view view = bytes.view();
    document.encoding = EncodingByMark(view);
    const std::size_t markLength = MarkOf(document.encoding).size();
    const std::string_view text = view.substr(markLength);
    switch (document.encoding) {
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian:
        document.buffer = DecodeUtf16(text, document.encoding == TextEncoding::Utf16BigEndian, markLength);
        if (text.size() % 2 != 0)
            document.oddTail = text.substr(text.size() - 1);
        break;
    // An 8-bit file's lines stay its own bytes; each is decoded only when an edit looks at it.
    case TextEncoding::Utf8WithMark:
        document.buffer = LineBuffer::Bytes(bytes.data, bytes.size, markLength, {DecodeUtf8Into, AppendUtf16AsUtf8, true},
                                            bytes.forgetPages);
        break;
    case TextEncoding::CodePage:
        document.buffer = LineBuffer::Bytes(bytes.data, bytes.size, markLength,
                                            {DecodeAnsiInto, AppendUtf16AsAnsi, kCodePageIsUtf8}, bytes.forgetPages);
        break;
    }
    document.bytes = std::move(bytes);
    return document;
}

LineBuffer DecodeDocument(std::string_view bytes)
{
    auto copy = std::make_shared<std::string>(bytes);
    FileBytes held;
    held.data = std::shared_ptr<const char[]>(copy, copy->data());
    held.size = copy->size();
    return DecodeDocument(std::move(held)).buffer;
}
