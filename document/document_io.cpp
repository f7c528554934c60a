#include "document/document_io.h"

#include "core/line_split.h"
#include "platform/code_page.h"
#include "platform/memory_block.h"
#include "platform/utf8.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

namespace {

using Line = LineBuffer::Line;

bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

TextEncoding DetectEncoding(std::string_view bytes)
{
    if (StartsWith(bytes, "\xFF\xFE"))
        return TextEncoding::Utf16LittleEndian;
    if (StartsWith(bytes, "\xFE\xFF"))
        return TextEncoding::Utf16BigEndian;
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        return TextEncoding::Utf8WithMark;
    return TextEncoding::CodePage;
}

std::string_view MarkOf(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LittleEndian: return "\xFF\xFE";
    case TextEncoding::Utf16BigEndian: return "\xFE\xFF";
    case TextEncoding::Utf8WithMark: return "\xEF\xBB\xBF";
    case TextEncoding::CodePage: break;
    }
    return {};
}

bool IsUtf16(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LittleEndian || encoding == TextEncoding::Utf16BigEndian;
}

template <typename Unit>
const Unit* NextBreak(const Unit* from, const Unit* end)
{
    if constexpr (sizeof(Unit) == 1)
        return NextBreakByte(from, end);
    else
        return std::find_if(from, end, [](Unit unit) { return unit == Unit('\n') || unit == Unit('\r'); });
}

// Calls addLine(from, to, break) for every line of [begin, end), where CR LF, LF
// and CR each end a line (a last line without one gets the first break seen, LF
// when there is none), and answers whether the text ended with a line break.
// Both encodings keep CR and LF out of other characters.
template <typename Unit, typename AddLine>
bool SplitLines(const Unit* begin, const Unit* end, AddLine addLine, LineBreak& firstBreak)
{
    firstBreak = LineBreak::LF;
    bool sawBreak = false;
    const Unit* start = begin;
    while (start < end) {
        const Unit* lineEnd = NextBreak(start, end);
        if (lineEnd == end) {
            addLine(start, lineEnd, firstBreak);
            return false;
        }
        const bool crLf = *lineEnd == Unit('\r') && lineEnd + 1 < end && lineEnd[1] == Unit('\n');
        const LineBreak lineBreak = crLf ? LineBreak::CRLF : *lineEnd == Unit('\r') ? LineBreak::CR : LineBreak::LF;
        if (!sawBreak)
            firstBreak = lineBreak, sawBreak = true;
        addLine(start, lineEnd, lineBreak);
        start = lineEnd + (crLf ? 2 : 1);
    }
    return begin != end;
}


LineBuffer DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    constexpr std::size_t markLength = 2;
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

// Collects encoded bytes and hands them on in pieces of about a megabyte.
class ChunkedOutput {
public:
    // The buffer grows to a chunk only for a document that needs it: a megabyte
    // taken up front for every small file costs more than writing the file.
    explicit ChunkedOutput(const ByteSink& sink) : sink_(sink) {}
    ~ChunkedOutput() { flush(); }
    ChunkedOutput(const ChunkedOutput&) = delete;
    ChunkedOutput& operator=(const ChunkedOutput&) = delete;

    std::string& buffer() { return buffer_; }
    void flushWhenFull()
    {
        if (buffer_.size() >= kChunk)
            flush();
    }
    // Bytes that live elsewhere until the write: a large stretch goes to the sink
    // as it lies, never through the buffer.
    void append(std::string_view bytes)
    {
        if (bytes.size() < kDirect) {
            buffer_ += bytes;
            flushWhenFull();
            return;
        }
        flush();
        sink_(bytes);
    }

    void flush()
    {
        if (!buffer_.empty())
            sink_(buffer_);
        buffer_.clear();
    }

private:
    static constexpr std::size_t kChunk = kOutputChunkBytes;
    static constexpr std::size_t kDirect = kDirectWriteBytes;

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
    switch (encoding) {
    case TextEncoding::Utf16LittleEndian: AppendUtf16(out, text, false); return;
    case TextEncoding::Utf16BigEndian: AppendUtf16(out, text, true); return;
    case TextEncoding::Utf8WithMark: AppendUtf16AsUtf8(out, text); return;
    case TextEncoding::CodePage: AppendUtf16AsAnsi(out, text); return;
    }
}

}  // namespace

// Untouched lines and the breaks that followed them in the file go out as whole
// stretches of the file's bytes, edited lines as they are kept.
class KeepFormatWriter::Stretches {
public:
    Stretches(const Document& document, ByteSink sink) : document_(document), sink_(std::move(sink)), output_(sink_)
    {
        output_.append(MarkOf(document.encoding));
    }

    void write(std::size_t i)
    {
        const LineBuffer& buffer = document_.buffer;
        const std::string_view bytes = buffer.lineBytes(i);
        countEdit(buffer.sourceOf(i), bytes.size(), buffer.lineBreak(i));
        if (const std::optional<std::size_t> source = buffer.sourceOf(i)) {
            if (!open_ || *source != to_) {
                end();
                from_ = *source;
                open_ = true;
            }
            to_ = *source + bytes.size();
        } else {
            end();
            output_.append(bytes);
        }
        if (buffer.EndsWithBreak() || buffer.hasLine(i + 1)) {
            const std::string_view lineBreak = BreakText(buffer.lineBreak(i));
            if (open_ && document_.bytes.view().substr(to_, lineBreak.size()) == lineBreak) {
                to_ += lineBreak.size();
            } else {
                end();
                output_.append(lineBreak);
            }
        }
    }

    // The file's bytes from where the last line written ended, up to end, as they are.
    void writeFileBytesUpTo(std::size_t fileEnd)
    {
        if (!open_ || to_ != nextSource_) {
            end();
            from_ = nextSource_;
            open_ = true;
        }
        to_ = nextSource_ = fileEnd;
        diverged_ = false;
    }

    void end()
    {
        if (open_) {
            const std::string_view bytes = document_.bytes.view();
            output_.append(bytes.substr(from_, to_ - from_));
            // The walk is past these bytes and the sink has them: a big file's pages go
            // once a chunk of them is written, so it need not stay in memory whole.
            if (to_ - forgottenTo_ >= kOutputChunkBytes) {
                document_.buffer.forgetSource(bytes.substr(forgottenTo_, to_ - forgottenTo_));
                forgottenTo_ = to_;
            }
        }
        open_ = false;
    }

    void finish()
    {
        end();
        output_.flush();
        // Lines removed at the end are one more stretch changed.
        if (!diverged_ && nextSource_ < document_.bytes.size)
            ++edits_;
    }

    std::size_t edits() const { return edits_; }

private:
    const Document& document_;
    ByteSink sink_;  // kept here: the writer may outlive the sink it was given
    ChunkedOutput output_;
    // The stretch [from_, to_) of the file that the next bytes written would continue.
    std::size_t from_ = 0, to_ = 0;
    bool open_ = false;
    std::size_t forgottenTo_ = 0;  // the file's bytes before it may have left memory

    // Each stretch of lines that differs from the file (lines edited, made or removed) is one edit.
    void countEdit(std::optional<std::size_t> source, std::size_t size, LineBreak lineBreak)
    {
        if (!source) {
            if (!diverged_)
                ++edits_;
            diverged_ = true;
            return;
        }
        if (*source != nextSource_ && !diverged_)
            ++edits_;
        diverged_ = false;
        nextSource_ = *source + size + BreakText(lineBreak).size();
    }
    std::size_t edits_ = 0;
    bool diverged_ = false;
    std::size_t nextSource_ = MarkOf(document_.encoding).size();
};

KeepFormatWriter::KeepFormatWriter(const Document& document, const ByteSink& sink)
    : document_(document), stretches_(std::make_unique<Stretches>(document, sink))
{
}

KeepFormatWriter::~KeepFormatWriter() = default;

void KeepFormatWriter::write(std::size_t upTo)
{
    // Lines the walk let go before the first change were all the file's own.
    if (const LineBuffer& buffer = document_.buffer; written_ < buffer.released()) {
        assert(buffer.releasedUntouchedEnd());
        stretches_->writeFileBytesUpTo(*buffer.releasedUntouchedEnd());
        written_ = buffer.released();
    }
    for (; written_ < upTo && document_.buffer.hasLine(written_); ++written_)
        stretches_->write(written_);
}

void KeepFormatWriter::finish() { stretches_->finish(); }

std::size_t KeepFormatWriter::edits() const { return stretches_->edits(); }

namespace {

void EncodeKeepingFormat(const Document& document, const ByteSink& sink)
{
    if (document.buffer.keepsBytes()) {
        KeepFormatWriter writer(document, sink);
        writer.write(kEveryLine);
        writer.finish();
        return;
    }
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
                AppendUtf16(out, std::u16string(lineBreak.begin(), lineBreak.end()),
                            encoding == TextEncoding::Utf16BigEndian);
            else
                out += lineBreak;
        }
        output.flushWhenFull();
    }
    out += document.oddTail;
}

}  // namespace

SaveForm SaveFormOf(const SaveSettings& save)
{
    if (save.KeepFormat)
        return SaveForm::KeepFormat;
    return save.SaveUnicode ? SaveForm::Unicode : SaveForm::Plain;
}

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
    document.encoding = DetectEncoding(view);
    const std::size_t markLength = MarkOf(document.encoding).size();
    const std::string_view text = view.substr(markLength);
    switch (document.encoding) {
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian:
        document.buffer = DecodeUtf16(text, document.encoding == TextEncoding::Utf16BigEndian);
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
    return DecodeDocument(FileBytes{std::shared_ptr<const char[]>(copy, copy->data()), copy->size()}).buffer;
}

void EncodeDocumentTo(const Document& document, SaveForm form, const ByteSink& sink)
{
    if (form == SaveForm::KeepFormat) {
        EncodeKeepingFormat(document, sink);
        return;
    }
    EncodeDocumentTo(document.buffer, form == SaveForm::Unicode, sink);
    if (!document.oddTail.empty())
        sink(document.oddTail);
}

std::string EncodeDocument(const Document& document, SaveForm form)
{
    std::string bytes;
    EncodeDocumentTo(document, form, [&bytes](std::string_view piece) { bytes += piece; });
    return bytes;
}

void EncodeDocumentTo(const LineBuffer& buffer, bool unicode, const ByteSink& sink)
{
    ChunkedOutput output(sink);
    std::string& out = output.buffer();
    if (unicode) {
        out += "\xFF\xFE";
        for (std::size_t i = 0; i < buffer.count(); ++i) {
            AppendLittleEndian(out, buffer.line(i));
            buffer.releaseViews();
            out.append("\x0D\x00\x0A\x00", 4);
            output.flushWhenFull();
        }
        return;
    }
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

std::string EncodeDocument(const LineBuffer& buffer, bool unicode)
{
    std::string bytes;
    EncodeDocumentTo(buffer, unicode, [&bytes](std::string_view piece) { bytes += piece; });
    return bytes;
}

namespace {

// The sink a save writes to: the file's, and the observer's as well when there is one.
ByteSink Observed(const ByteSink& sink, const SaveObserver* observer)
{
    if (observer == nullptr)
        return sink;
    return [&sink, observer](std::string_view piece) {
        observer->wrote(piece);
        sink(piece);
    };
}

}  // namespace

IoStatus SaveDocument(FileSystem& files, const std::string& path, const Document& document, SaveForm form,
                      const SaveObserver* observer)
{
    return files.replaceFileWith(path, [&](const ByteSink& sink) {
        EncodeDocumentTo(document, form, Observed(sink, observer));
        if (observer != nullptr)
            observer->complete();
    });
}

bool SavesWhileWalking(const Document& document, SaveForm form)
{
    return form == SaveForm::KeepFormat && document.buffer.keepsBytes();
}

void WriteWhileWalking(Document& document, DocumentWalk& walk, const ByteSink& sink, std::size_t* edits)
{
    KeepFormatWriter writer(document, sink);
    walk.toEnd(
        [&](std::size_t passed) {
            writer.write(passed);
            document.buffer.releaseBefore(passed);
        },
        DocumentWalk::Stops::BetweenSteps);
    if (walk.outcome().failed())
        throw WalkFailed(walk.outcome().failure);
    if (walk.stopped())
        throw WalkStopped();
    writer.finish();
    if (edits != nullptr)
        *edits = writer.edits();
}

IoStatus SaveWhileWalking(FileSystem& files, const std::string& path, Document& document, DocumentWalk& walk,
                          const SaveObserver* observer, std::size_t* edits)
{
    return files.replaceFileWith(path, [&](const ByteSink& sink) {
        WriteWhileWalking(document, walk, Observed(sink, observer), edits);
        if (observer != nullptr)
            observer->complete();
    });
}
