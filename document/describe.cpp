#include "document/describe.h"

#include "core/line_split.h"
#include "platform/code_page.h"

namespace {

LineBreaks Joined(LineBreaks seen, LineBreaks next)
{
    return seen == LineBreaks::None || seen == next ? next : LineBreaks::Mixed;
}

LineBreaks BreaksInBytes(std::string_view text)
{
    LineBreaks seen = LineBreaks::None;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (seen != LineBreaks::Mixed) {
        at = NextBreakByte(at, end);
        if (at == end)
            break;
        const bool crLf = *at == '\r' && at + 1 < end && at[1] == '\n';
        seen = Joined(seen, crLf ? LineBreaks::CRLF : *at == '\r' ? LineBreaks::CR : LineBreaks::LF);
        at += crLf ? 2 : 1;
    }
    return seen;
}

LineBreaks Of(LineBreak lineBreak)
{
    switch (lineBreak) {
    case LineBreak::CRLF: return LineBreaks::CRLF;
    case LineBreak::CR: return LineBreaks::CR;
    case LineBreak::LF: break;
    }
    return LineBreaks::LF;
}

}  // namespace

LineBreaks LineBreaksOf(const Document& document)
{
    const LineBuffer& buffer = document.buffer;
    if (buffer.keepsBytes())
        return BreaksInBytes(document.source().substr(MarkOf(document.encoding).size()));
    // A UTF-16 buffer holds its lines whole already; the last one's break counts only when there is one.
    LineBreaks seen = LineBreaks::None;
    const std::size_t count = buffer.count();
    for (std::size_t i = 0; i < count && seen != LineBreaks::Mixed; ++i)
        if (i + 1 < count || buffer.EndsWithBreak())
            seen = Joined(seen, Of(buffer.lineBreak(i)));
    return seen;
}

std::string EncodingLabel(const Document& document)
{
    switch (document.encoding) {
    case TextEncoding::Utf16LittleEndian: return "UTF-16 LE";
    case TextEncoding::Utf16BigEndian: return "UTF-16 BE";
    case TextEncoding::Utf8WithMark: return "UTF-8 with mark";
    case TextEncoding::CodePage: return kCodePageIsUtf8 ? "UTF-8" : "ANSI code page";
    case TextEncoding::Utf16LittleEndianUnmarked: return "UTF-16 LE (detected)";
    case TextEncoding::Utf16BigEndianUnmarked: return "UTF-16 BE (detected)";
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Charset: return document.charset.name + (document.charset.detected ? " (detected)" : "");
    }
    return {};
}

std::string LineBreaksLabel(LineBreaks breaks)
{
    switch (breaks) {
    case LineBreaks::None: return "no line break";
    case LineBreaks::LF: return "LF";
    case LineBreaks::CRLF: return "CR LF";
    case LineBreaks::CR: return "CR";
    case LineBreaks::Mixed: return "mixed";
    }
    return {};
}

std::string TextFormatLabel(const Document& document)
{
    return EncodingLabel(document) + ", " + LineBreaksLabel(LineBreaksOf(document));
}
