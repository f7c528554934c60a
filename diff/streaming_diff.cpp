#include "diff/streaming_diff.h"

#include "diff/line_diff.h"
#include "diff/unified_diff.h"

#include <algorithm>
#include <vector>

namespace {

// A change is most often one line for one: a small window finds where the sides meet
// again, and it widens only while the change reaches past its middle.
constexpr std::size_t kFirstTryLines = 8;
constexpr std::size_t kContext = 3;
// The old bytes a diff is done with go in stretches at least this long.
constexpr std::size_t kLetGoBytes = std::size_t(8) << 20;

}  // namespace

// The hunk being built: lines go in as they are matched, and it is written to the
// output, header first, once the lines after its last change show it is whole.
class StreamingUnifiedDiff::Hunk {
public:
    Hunk(Spool* out, std::string fileHeader) : out_(out), fileHeader_(std::move(fileHeader)) {}

    void equal(std::string_view line)
    {
        ++beforeLine_, ++afterLine_;
        if (!open_) {
            lead_.push_back(line);
            if (lead_.size() > kContext)
                lead_.pop_front();
            return;
        }
        gap_.push_back(line);
        // Changes further apart than twice the context make hunks of their own.
        if (gap_.size() > 2 * kContext)
            close(kContext);
    }
    void removed(std::string_view line)
    {
        change();
        put('-', line);
        ++beforeLine_;
    }
    void added(std::string_view line)
    {
        change();
        put('+', line);
        ++afterLine_;
    }
    void finish()
    {
        if (open_)
            close(std::min(kContext, gap_.size()));
    }
    // The first of the old lines it still holds to write; none when it holds none.
    const char* oldestHeld() const
    {
        if (!lead_.empty())
            return lead_.front().data();
        return gap_.empty() ? nullptr : gap_.front().data();
    }

private:
    void change()
    {
        if (!open_) {
            open_ = true;
            beforeStart_ = beforeLine_ - lead_.size();
            afterStart_ = afterLine_ - lead_.size();
            beforeCount_ = afterCount_ = 0;
            if (out_ != nullptr)
                body_ = std::make_unique<Spool>();
            for (const std::string_view line : lead_)
                put(' ', line);
            lead_.clear();
        }
        for (const std::string_view line : gap_)
            put(' ', line);
        gap_.clear();
    }
    void put(char kind, std::string_view line)
    {
        beforeCount_ += kind != '+';
        afterCount_ += kind != '-';
        if (!body_)
            return;
        body_->append(std::string_view(&kind, 1));
        body_->append(line);
        if (line.empty() || line.back() != '\n')
            body_->append(kNoNewlineMarker);
    }
    void close(std::size_t trailing)
    {
        for (std::size_t i = 0; i < trailing; ++i)
            put(' ', gap_[i]);
        gap_.erase(gap_.begin(), gap_.begin() + static_cast<std::ptrdiff_t>(trailing));
        while (gap_.size() > kContext)
            gap_.pop_front();
        lead_.swap(gap_);
        gap_.clear();
        open_ = false;
        if (!body_)
            return;
        out_->append(fileHeader_);
        fileHeader_.clear();
        out_->append(HunkHeader(beforeStart_, beforeCount_, afterStart_, afterCount_));
        // A body the spool could not keep makes the output incomplete, which the spool tells.
        if (!body_->copyTo([this](std::string_view piece) { out_->append(piece); }))
            out_->markIncomplete();
        body_.reset();
    }

    Spool* out_;
    std::string fileHeader_;  // written before the first hunk only
    std::deque<std::string_view> lead_;  // the last equal lines while no hunk is open
    std::deque<std::string_view> gap_;   // equal lines since the open hunk's last change
    bool open_ = false;
    std::size_t beforeLine_ = 0, afterLine_ = 0;  // the next line of each side
    std::size_t beforeStart_ = 0, afterStart_ = 0, beforeCount_ = 0, afterCount_ = 0;
    std::unique_ptr<Spool> body_;
};

StreamingUnifiedDiff::StreamingUnifiedDiff(const std::string& path, std::string_view before, Spool* out,
                                           DiffWindow window, std::function<void(std::string_view)> passed)
    : before_(before), window_(window), tryLines_(std::min(kFirstTryLines, std::max<std::size_t>(window.lines, 1))),
      passed_(std::move(passed))
{
    const std::string header = DiffHeaderPath(path);
    hunk_ = std::make_unique<Hunk>(out, "--- " + header + "\n+++ " + header + '\n');
}

StreamingUnifiedDiff::~StreamingUnifiedDiff() = default;

void StreamingUnifiedDiff::add(std::string_view after)
{
    // Matched lines are dropped from the front once they are a good part of what is held.
    if (afterAt_ >= (std::size_t(1) << 20) && afterAt_ >= after_.size() / 2) {
        after_.erase(0, afterAt_);
        for (std::size_t& end : afterEnds_)
            end -= afterAt_;
        scanned_ -= afterAt_;
        afterAt_ = 0;
    }
    after_ += after;
    for (std::size_t end = after_.find('\n', scanned_); end != std::string::npos; end = after_.find('\n', end + 1))
        afterEnds_.push_back(end + 1);
    scanned_ = after_.size();
    // Nothing is matched while a window of new lines is not yet full: a file that fits one
    // is matched whole at its end, as UnifiedDiff matches it.
    if (newLinesHeld() > window_.lines || heldLineBytes() >= window_.bytes)
        pump(false);
}

void StreamingUnifiedDiff::finish()
{
    if (after_.size() > (afterEnds_.empty() ? afterAt_ : afterEnds_.back()))
        afterEnds_.push_back(after_.size());
    pump(true);
    hunk_->finish();
}

std::string_view StreamingUnifiedDiff::newLine(std::size_t i) const
{
    const std::size_t start = i == 0 ? afterAt_ : afterEnds_[i - 1];
    return std::string_view(after_).substr(start, afterEnds_[i] - start);
}

std::string_view StreamingUnifiedDiff::oldLineAt(std::size_t at) const
{
    const std::size_t lf = before_.find('\n', at);
    return before_.substr(at, lf == std::string_view::npos ? before_.size() - at : lf + 1 - at);
}

void StreamingUnifiedDiff::pump(bool final)
{
    for (;;) {
        while (newLinesHeld() > 0 && beforeAt_ < before_.size() && newLine(0) == oldLineAt(beforeAt_))
            equal();
        if (newLinesHeld() == 0 && (!final || beforeAt_ == before_.size()))
            break;
        if (!matchWindow(final))
            break;
    }
    letGo();
}

std::size_t StreamingUnifiedDiff::heldLineBytes() const
{
    return afterEnds_.empty() ? 0 : afterEnds_.back() - afterAt_;
}

// Up to `count` lines of each side from where the diff stands, within the window's bytes
// (at least one line of a side that has one); answers whether they are all both sides hold.
bool StreamingUnifiedDiff::windowLines(std::size_t count, std::vector<std::string_view>& oldLines,
                                       std::vector<std::string_view>& newLines) const
{
    std::size_t oldEnd = beforeAt_, newBytes = 0;
    while (oldLines.size() < count && oldEnd < before_.size() &&
           (oldLines.empty() || oldEnd - beforeAt_ < window_.bytes)) {
        oldLines.push_back(oldLineAt(oldEnd));
        oldEnd += oldLines.back().size();
    }
    while (newLines.size() < count && newLines.size() < newLinesHeld() &&
           (newLines.empty() || newBytes < window_.bytes)) {
        newLines.push_back(newLine(newLines.size()));
        newBytes += newLines.back().size();
    }
    return oldEnd == before_.size() && newLines.size() == newLinesHeld();
}

bool StreamingUnifiedDiff::matchWindow(bool final)
{
    const std::size_t heldBytes = heldLineBytes();
    if (!final && newLinesHeld() < tryLines_ && heldBytes < window_.bytes)
        return false;
    std::vector<std::string_view> oldLines, newLines;
    // At the end, the rest of both sides is matched whole when it fits the window.
    bool restOfBoth = final && windowLines(window_.lines, oldLines, newLines);
    if (!restOfBoth) {
        oldLines.clear(), newLines.clear();
        restOfBoth = windowLines(tryLines_, oldLines, newLines) && final;
    }
    if (!restOfBoth && ShortChange(oldLines, newLines))
        return true;
    const std::vector<ChangeBlock> blocks = DiffLines(oldLines, newLines);
    std::size_t take = blocks.size();
    if (!restOfBoth) {
        // A block near the window's end may be cut short by it: only those in its first half go now.
        take = 0;
        while (take < blocks.size() && blocks[take].beforeEnd <= oldLines.size() / 2 &&
               blocks[take].afterEnd <= newLines.size() / 2)
            ++take;
        if (take == 0 && tryLines_ < window_.lines && heldBytes < window_.bytes) {
            tryLines_ = std::min(2 * tryLines_, window_.lines);
            return true;
        }
        take = std::max<std::size_t>(take, 1);
    }
    std::size_t i = 0;
    for (std::size_t b = 0; b < take; ++b) {
        for (; i < blocks[b].beforeStart; ++i)
            equal();
        for (; i < blocks[b].beforeEnd; ++i)
            removed();
        for (std::size_t j = blocks[b].afterStart; j < blocks[b].afterEnd; ++j)
            added();
    }
    tryLines_ = std::min(kFirstTryLines, std::max<std::size_t>(window_.lines, 1));
    return true;
}

// A line added, removed or replaced by one, the edits a file meets most, where the sides
// meet again at once: told without a search of the window.
bool StreamingUnifiedDiff::ShortChange(const std::vector<std::string_view>& oldLines,
                                       const std::vector<std::string_view>& newLines)
{
    if (oldLines.size() < 2 || newLines.size() < 2)
        return false;
    if (oldLines[1] == newLines[1]) {
        removed();
        added();
    } else if (oldLines[0] == newLines[1]) {
        added();
    } else if (oldLines[1] == newLines[0]) {
        removed();
    } else {
        return false;
    }
    tryLines_ = std::min(kFirstTryLines, std::max<std::size_t>(window_.lines, 1));
    return true;
}

void StreamingUnifiedDiff::equal()
{
    const std::string_view line = oldLineAt(beforeAt_);
    beforeAt_ += line.size();
    dropNewLine();
    hunk_->equal(line);
    changing_ = false;
}

void StreamingUnifiedDiff::removed()
{
    const std::string_view line = oldLineAt(beforeAt_);
    beforeAt_ += line.size();
    changes_ += !changing_;
    changing_ = true;
    hunk_->removed(line);
}

void StreamingUnifiedDiff::added()
{
    changes_ += !changing_;
    changing_ = true;
    hunk_->added(newLine(0));
    dropNewLine();
}

void StreamingUnifiedDiff::dropNewLine()
{
    afterAt_ = afterEnds_.front();
    afterEnds_.pop_front();
}

void StreamingUnifiedDiff::letGo()
{
    if (!passed_)
        return;
    const char* held = hunk_->oldestHeld();
    const std::size_t until = held != nullptr ? static_cast<std::size_t>(held - before_.data()) : beforeAt_;
    if (until >= passedTo_ + kLetGoBytes) {
        passed_(before_.substr(passedTo_, until - passedTo_));
        passedTo_ = until;
    }
}
