// Letting lines go once they are written: one at a time, or a stretch of the file's own
// bytes at once, counted without splitting it, so that a save passes what no edit touched
// as the bytes it read.

#include "core/line_buffer.h"

#include "core/line_split.h"

#include <algorithm>
#include <cassert>

void LineBuffer::noteReleased(const Line& line)
{
    if (!line.untouched || !keepsBytes()) {
        releasedUntouched_.reset();
        return;
    }
    const std::size_t breakBytes = line.lineBreak == LineBreak::CRLF ? 2 : 1;
    const std::size_t start =
        sourceOffset_ + static_cast<std::size_t>(static_cast<const char*>(line.text) - sourceOrigin_);
    const std::size_t end = std::min(start + line.size + breakBytes, sourceOffset_ + sourceSize_);
    if (releasedUntouched_ && releasedUntouched_->to == start)
        releasedUntouched_->to = end;
    else
        releasedUntouched_ = UntouchedStretch{released_, start, end};
}

std::optional<std::size_t> LineBuffer::untouchedFrom(std::size_t i) const
{
    if (!keepsBytes() || i < released_ || i - released_ > lines_.size() || unsplitFrom_ >= sourceSize_)
        return std::nullopt;
    // The lines split ahead must lie one after the other up to the unsplit text.
    const auto offsetOf = [this](const Line& line) {
        return static_cast<std::size_t>(static_cast<const char*>(line.text) - sourceOrigin_);
    };
    const std::size_t first = i - released_;
    const std::size_t from = first == lines_.size() ? unsplitFrom_ : offsetOf(lines_[first]);
    std::size_t next = from;
    for (std::size_t k = first; k < lines_.size(); ++k) {
        const Line& line = lines_[k];
        if (!line.untouched || offsetOf(line) != next)
            return std::nullopt;
        next += line.size + (line.lineBreak == LineBreak::CRLF ? 2 : 1);
    }
    if (next != unsplitFrom_)
        return std::nullopt;
    return from;
}

std::size_t LineBuffer::releaseReplacedUpTo(std::size_t i, ReleasedReplacements replacements)
{
    assert(untouchedFrom(i) == replacements.from);
    const std::size_t end = replacements.to;
    const std::size_t let = releaseUntouchedUpTo(i, end);
    if (let > 0 && !replacements.at.empty())
        releasedReplacements_ = std::move(replacements);
    return let;
}

std::size_t LineBuffer::releaseUntouchedUpTo(std::size_t i, std::size_t end)
{
    releasedReplacements_.reset();
    const std::optional<std::size_t> from = untouchedFrom(i);
    assert(from && i == released_);
    if (!from || i != released_ || end <= *from || end < unsplitFrom_ || end > sourceSize_)
        return 0;
    const std::size_t unsplit = CountLines({sourceOrigin_ + unsplitFrom_, end - unsplitFrom_});
    const std::size_t let = lines_.size() + unsplit;
    if (unsplitLines_)
        *unsplitLines_ -= unsplit;
    lines_.clear();
    if (releasedUntouched_ && releasedUntouched_->to == *from)
        releasedUntouched_->to = end;
    else
        releasedUntouched_ = UntouchedStretch{released_, *from, end};
    released_ += let;
    unsplitFrom_ = end;
    // A line made right after these takes the break of the last of them.
    const char last = sourceOrigin_[end - 1];
    if (last == '\n')
        lastReleasedBreak_ = end - *from >= 2 && sourceOrigin_[end - 2] == '\r' ? LineBreak::CRLF : LineBreak::LF;
    else
        lastReleasedBreak_ = last == '\r' ? LineBreak::CR : newLineBreak_;
    return let;
}

void LineBuffer::releaseBefore(std::size_t n)
{
    splitUpTo(n);
    n = std::min(n, released_ + lines_.size());
    if (n > released_)
        releasedReplacements_.reset();
    for (; released_ < n; ++released_) {
        if (!lines_[0].untouched)
            --editedLines_;
        noteReleased(lines_[0]);
        lastReleasedBreak_ = lines_[0].lineBreak;
        lines_.erase(0);
    }
    // With no edited line left to write, the blocks start over: text written again into
    // memory used a moment ago costs far less than fresh memory.
    if (editedLines_ == 0) {
        keptTexts_.clear();
        keptUnits_.clear();
    }
    if (editedLines_ == 0 && !blocks_.empty()) {
        blocks_.erase(blocks_.begin(), blocks_.end() - 1);
        blockFree_ += static_cast<std::size_t>(blockNext_ - blocks_.back().get());
        blockNext_ = blocks_.back().get();
    }
}
