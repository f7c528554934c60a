#include "document/encode.h"

#include "core/line_walk.h"
#include "document/charset_text.h"
#include "document/chunked_output.h"
#include "document/keep_format_writer.h"
#include "platform/code_page.h"
#include "platform/utf8.h"

#include <cstring>

namespace {

void AppendLittleEndian(std::string& out, std::u16string_view text)
{
    const std::size_t start = out.size();
    out.resize(start + 2 * text.size());
    char* write = out.data() + start;
    for (char16_t unit : text) {
        *write++ = static_cast<char>(unit & 0xFF);
        *write++ = static_cast<char>(unit >> 8);
    }
}

void AppendUtf16(std::string& out, std::u16string_view text, bool bigEndian)
{
    if (!bigEndian) {
        AppendLittleEndian(out, text);
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + 2 * text.size());
    char* write = out.data() + start;
    for (char16_t unit : text) {
        *write++ = static_cast<char>(unit >> 8);
        *write++ = static_cast<char>(unit & 0xFF);
    }
}

// The bytes a line no edit has touched came from. An 8-bit line ends at its
// first CR or LF, which lies within three bytes a unit (or at the end).
std::string_view SourceLine(const Document& document, std::size_t i, std::size_t offset)
{
    const std::string_view bytes = document.bytes.view();
    const std::size_t units = document.buffer.line(i).size();
    if (IsUtf16(document.encoding))
        return bytes.substr(offset, 2 * units);
    const std::string_view window = bytes.substr(offset, 3 * units + 1);
    const char* lf = static_cast<const char*>(std::memchr(window.data(), '\n', window.size()));
    const std::size_t beforeLf = lf == nullptr ? window.size() : static_cast<std::size_t>(lf - window.data());
    const char* cr = static_cast<const char*>(std::memchr(window.data(), '\r', beforeLf));
    return window.substr(0, cr == nullptr ? beforeLf : static_cast<std::size_t>(cr - window.data()));
}

void AppendEdited(std::string& out, TextEncoding encoding, std::u16string_view text)
{
    if (IsUtf16(encoding))
        AppendUtf16(out, text, IsBigEndian(encoding));
    else if (encoding == TextEncoding::CodePage)
        AppendUtf16AsAnsi(out, text);
    else
        AppendUtf16AsUtf8(out, text);
}

// The Keep form of a buffer that holds UTF-16 lines: untouched ones are copied from the file.
void EncodeWideKeepingFormat(const Document& document, const ByteSink& sink)
{
    ChunkedOutput output(sink);
    std::string& out = output.buffer();
    const LineBuffer& buffer = document.buffer;
    const TextEncoding encoding = document.encoding;
    out += MarkOf(encoding);
    const bool wide = IsUtf16(encoding);
    for (std::size_t i = 0; i < buffer.count(); ++i) {
        if (const std::optional<std::size_t> source = buffer.sourceOf(i); source && !document.bytes.view().empty())
            out += SourceLine(document, i, *source);
        else
            AppendEdited(out, encoding, buffer.line(i));
        if (i + 1 < buffer.count() || buffer.EndsWithBreak()) {
            const std::string_view lineBreak = BreakText(buffer.lineBreak(i));
            if (wide)
                AppendUtf16(out, std::u16string(lineBreak.begin(), lineBreak.end()), IsBigEndian(encoding));
            else
                out += lineBreak;
        }
        output.flushWhenFull();
    }
    out += document.oddTail;
}

void EncodeUnicode(const LineBuffer& buffer, ChunkedOutput& output)
{
    std::string& out = output.buffer();
    out += "\xFF\xFE";
    for (std::size_t i = 0; i < buffer.count(); ++i) {
        AppendLittleEndian(out, buffer.line(i));
        buffer.releaseViews();
        out.append("\x0D\x00\x0A\x00", 4);
        output.flushWhenFull();
    }
}

void EncodePlain(const LineBuffer& buffer, ChunkedOutput& output)
{
    std::string& out = output.buffer();
    for (std::size_t i = 0; i < buffer.count(); ++i) {
        if (i > 0)
            out += "\r\n";
        AppendUtf16AsAnsi(out, buffer.line(i));
        buffer.releaseViews();
        output.flushWhenFull();
    }
    if (buffer.count() > 0 && buffer.EndsWithBreak())
        out += "\r\n";
}

}  // namespace

void EncodeDocumentTo(const Document& document, SaveForm form, const ByteSink& sink)
{
    if (form != SaveForm::KeepFormat) {
        EncodeDocumentTo(document.buffer, form, sink);
        if (!document.oddTail.empty())
            sink(document.oddTail);
    } else if (document.buffer.keepsBytes()) {
        WriteInEncodingOf(document, sink, [&](const ByteSink& text) {
            KeepFormatWriter writer(document, text);
            writer.write(kEveryLine);
            writer.finish();
        });
    } else {
        EncodeWideKeepingFormat(document, sink);
    }
}

std::string EncodeDocument(const Document& document, SaveForm form)
{
    std::string bytes;
    EncodeDocumentTo(document, form, [&bytes](std::string_view piece) { bytes += piece; });
    return bytes;
}

void EncodeDocumentTo(const LineBuffer& buffer, SaveForm form, const ByteSink& sink)
{
    ChunkedOutput output(sink);
    if (form == SaveForm::Unicode)
        EncodeUnicode(buffer, output);
    else
        EncodePlain(buffer, output);
}

std::string EncodeDocument(const LineBuffer& buffer, SaveForm form)
{
    std::string bytes;
    EncodeDocumentTo(buffer, form, [&bytes](std::string_view piece) { bytes += piece; });
    return bytes;
}
