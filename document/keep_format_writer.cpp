#include "document/keep_format_writer.h"

#include "document/chunked_output.h"

#include <cassert>
#include <optional>
#include <utility>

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
            if (open_ && document_.source().substr(to_, lineBreak.size()) == lineBreak) {
                to_ += lineBreak.size();
            } else {
                end();
                output_.append(lineBreak);
            }
        }
    }

    // Lines let go unwritten, as the file's bytes [fileFrom, fileEnd) hold them, but for the
    // replacements a walk made in some of them.
    void writeFileBytes(std::size_t fileFrom, std::size_t fileEnd, const ReleasedReplacements* replaced)
    {
        if (fileFrom != nextSource_ && !diverged_)
            ++edits_;
        if (!open_ || to_ != fileFrom) {
            end();
            from_ = fileFrom;
            open_ = true;
        }
        to_ = nextSource_ = fileEnd;
        const bool divergedBefore = std::exchange(diverged_, false);
        if (replaced == nullptr)
            return;
        assert(replaced->from >= fileFrom && replaced->to == fileEnd);
        // A first line changed right after lines edited one by one continues their stretch.
        const bool continues = replaced->firstLineChanged && divergedBefore && replaced->from == fileFrom;
        edits_ += replaced->changedRuns - (continues ? 1 : 0);
        diverged_ = replaced->lastLineChanged;
        for (const std::size_t at : replaced->at) {
            to_ = at;
            end();
            output_.append(replaced->replacement);
            from_ = to_ = at + replaced->findSize;
            open_ = true;
        }
        to_ = fileEnd;
    }
    // Where the file's bytes after the last line written start.
    std::size_t nextSource() const { return nextSource_; }

    void end()
    {
        if (open_) {
            const std::string_view bytes = document_.source();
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
        if (!diverged_ && nextSource_ < document_.source().size())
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
    // Lines the walk let go unwritten (before the first change, or passed over in bulk)
    // were all the file's own, and the last of those released.
    if (const LineBuffer& buffer = document_.buffer; written_ < buffer.released()) {
        const std::optional<LineBuffer::UntouchedStretch>& stretch = buffer.releasedUntouched();
        assert(stretch && stretch->firstLine <= written_);
        // Lines of it written one by one end where the rest of it starts; a stretch not
        // started where the last line written ended follows lines removed.
        const bool fromStretchStart = written_ == stretch->firstLine;
        const std::optional<ReleasedReplacements>& replaced = buffer.releasedReplacements();
        stretches_->writeFileBytes(fromStretchStart ? stretch->from : stretches_->nextSource(), stretch->to,
                                   replaced ? &*replaced : nullptr);
        written_ = buffer.released();
    }
    for (; written_ < upTo && document_.buffer.hasLine(written_); ++written_)
        stretches_->write(written_);
}

void KeepFormatWriter::finish() { stretches_->finish(); }

std::size_t KeepFormatWriter::edits() const { return stretches_->edits(); }
