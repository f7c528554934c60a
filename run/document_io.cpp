#include "run/document_io.h"

#include "platform/code_page.h"
#include "platform/memory_block.h"
#include "platform/utf8.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

enum class Encoding { Utf16LittleEndian, Utf16BigEndian, Utf8, CodePage };

using Line = LineBuffer::Line;

bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

Encoding DetectEncoding(std::string_view bytes, std::size_t& markLength)
{
    markLength = 2;
    if (StartsWith(bytes, "\xFF\xFE"))
        return Encoding::Utf16LittleEndian;
    if (StartsWith(bytes, "\xFE\xFF"))
        return Encoding::Utf16BigEndian;
    markLength = 3;
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        return Encoding::Utf8;
    markLength = 0;
    return Encoding::CodePage;
}

// Calls addLine(from, to) for every line of [begin, end), where CR LF, LF and CR
// each end a line, and answers whether the text ended with a line break. memchr
// finds the breaks; both encodings keep CR and LF out of other characters.
template <typename Unit, typename AddLine>
bool SplitLines(const Unit* begin, const Unit* end, AddLine addLine)
{
    const auto next = [end](const Unit* from, Unit unit) {
        if constexpr (sizeof(Unit) == 1) {
            const void* found = std::memchr(from, unit, static_cast<std::size_t>(end - from));
            return found == nullptr ? end : static_cast<const Unit*>(found);
        } else {
            return std::find(from, end, unit);
        }
    };
    const Unit* nextLf = next(begin, Unit('\n'));
    const Unit* nextCr = next(begin, Unit('\r'));
    const Unit* start = begin;
    while (start < end) {
        if (nextLf < start)
            nextLf = next(start, Unit('\n'));
        if (nextCr < start)
            nextCr = next(start, Unit('\r'));
        const Unit* lineEnd = std::min(nextLf, nextCr);
        addLine(start, lineEnd);
        if (lineEnd == end)
            return false;
        start = lineEnd + (*lineEnd == Unit('\r') && lineEnd + 1 < end && lineEnd[1] == Unit('\n') ? 2 : 1);
    }
    return begin != end;
}

std::size_t CountLineFeeds(std::string_view bytes)
{
    std::size_t count = 0;
    for (const char* at = bytes.data(); (at = static_cast<const char*>(std::memchr(
                                             at, '\n', static_cast<std::size_t>(bytes.data() + bytes.size() - at))));
         ++at)
        ++count;
    return count;
}

// Each line is decoded into the next free part of one block, which never needs
// more units than the bytes it comes from.
LineBuffer DecodeEightBit(std::string_view bytes, std::size_t (*decodeInto)(char16_t*, std::string_view))
{
    std::shared_ptr<char16_t[]> text = AllocateTextBlock(bytes.size());
    char16_t* free = text.get();
    std::vector<Line> lines;
    lines.reserve(CountLineFeeds(bytes) + 1);
    const bool endsWithBreak = SplitLines(bytes.data(), bytes.data() + bytes.size(), [&](const char* from, const char* to) {
        const std::size_t units = decodeInto(free, std::string_view(from, static_cast<std::size_t>(to - from)));
        lines.push_back({free, units, units});
        free += units;
    });
    return LineBuffer(std::move(text), std::move(lines), endsWithBreak);
}

LineBuffer DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    const std::size_t size = (bytes.size() + 1) / 2;
    std::shared_ptr<char16_t[]> text = AllocateTextBlock(size);
    for (std::size_t i = 0; i < size; ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        // A lone last byte is kept as a unit of its own rather than dropped.
        const auto second = 2 * i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[2 * i + 1]) : 0;
        text[i] = bigEndian ? static_cast<char16_t>(first << 8 | second) : static_cast<char16_t>(second << 8 | first);
    }
    std::vector<Line> lines;
    const bool endsWithBreak = SplitLines(text.get(), text.get() + size, [&](const char16_t* from, const char16_t* to) {
        const auto units = static_cast<std::size_t>(to - from);
        lines.push_back({const_cast<char16_t*>(from), units, units});
    });
    return LineBuffer(std::move(text), std::move(lines), endsWithBreak);
}

// Collects encoded bytes and hands them on in pieces of about a megabyte.
class ChunkedOutput {
public:
    // The buffer grows to a chunk only for a document that needs it: a megabyte
    // taken up front for every small file costs more than writing the file.
    explicit ChunkedOutput(const ByteSink& sink) : sink_(sink) {}
    // The encoders that fill buffer() directly do not flush at their end; their last piece goes to
    // the sink here.
    ~ChunkedOutput() { flush(); }
    ChunkedOutput(const ChunkedOutput&) = delete;
    ChunkedOutput& operator=(const ChunkedOutput&) = delete;

    std::string& buffer() { return buffer_; }
    void flushWhenFull()
    {
        if (buffer_.size() >= kChunk)
            flush();
    }

private:
    static constexpr std::size_t kChunk = 1 << 20;
    void flush()
    {
        if (!buffer_.empty())
            sink_(buffer_);
        buffer_.clear();
    }

    const ByteSink& sink_;
    std::string buffer_;
};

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

}  // namespace

LineBuffer DecodeDocument(std::string_view bytes)
{
    std::size_t markLength = 0;
    const Encoding encoding = DetectEncoding(bytes, markLength);
    const std::string_view text = bytes.substr(markLength);
    switch (encoding) {
    case Encoding::Utf16LittleEndian: return DecodeUtf16(text, false);
    case Encoding::Utf16BigEndian: return DecodeUtf16(text, true);
    case Encoding::Utf8: return DecodeEightBit(text, DecodeUtf8Into);
    case Encoding::CodePage: break;
    }
    return DecodeEightBit(text, DecodeAnsiInto);
}

void EncodeDocumentTo(const LineBuffer& buffer, bool unicode, const ByteSink& sink)
{
    ChunkedOutput output(sink);
    std::string& out = output.buffer();
    if (unicode) {
        out += "\xFF\xFE";
        for (std::size_t i = 0; i < buffer.count(); ++i) {
            AppendLittleEndian(out, buffer.line(i));
            out.append("\x0D\x00\x0A\x00", 4);
            output.flushWhenFull();
        }
        return;
    }
    for (std::size_t i = 0; i < buffer.count(); ++i) {
        if (i > 0)
            out += "\r\n";
        AppendUtf16AsAnsi(out, buffer.line(i));
        output.flushWhenFull();
    }
    if (buffer.count() > 0 && buffer.EndsWithBreak())
        out += "\r\n";
}

std::string EncodeDocument(const LineBuffer& buffer, bool unicode)
{
    std::string bytes;
    EncodeDocumentTo(buffer, unicode, [&bytes](std::string_view piece) { bytes += piece; });
    return bytes;
}

IoStatus LoadLineBuffer(FileSystem& files, const std::string& path, LineBuffer& buffer)
{
    FileBytes bytes;
    if (IoStatus read = files.readDocument(path, bytes); !read)
        return read;
    buffer = DecodeDocument(bytes.view());
    return {};
}

IoStatus SaveLineBuffer(FileSystem& files, const std::string& path, const LineBuffer& buffer, bool unicode)
{
    return files.replaceFileWith(path, [&](const ByteSink& sink) { EncodeDocumentTo(buffer, unicode, sink); });
}
