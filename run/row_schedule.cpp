#include "run/row_schedule.h"

#include "platform/paths.h"
#include "run/output_files.h"

#include <algorithm>
#include <functional>

std::size_t RowSchedule::FileIdentityHash::operator()(const FileIdentity& identity) const
{
    return std::hash<std::uint64_t>{}(identity.second) ^ (std::hash<std::uint64_t>{}(identity.first) << 1);
}

RowSchedule::RowSchedule(const FileSystem& files, const SaveSettings& save, const std::vector<std::string>& paths,
                         std::size_t jobs, Limits limits, NameTurns* turns, ReportsInListOrder& reports,
                         RowBoardLock& board, std::atomic<bool>& stop, RunHold& hold)
    : files_(files), save_(save), paths_(paths), limits_(limits), turns_(turns), reports_(reports), board_(board),
      taken_(jobs), done_(paths.size(), false), sameFileBefore_(paths.size()), awaited_(paths.size(), false),
      stop_(stop), hold_(hold)
{
    // Rows that need not know which name one file are identified at once; a row's turns for
    // its output names still come from identifying, so they are never skipped.
    if (limits.sameFileRows == SameFileRows::Independent && turns == nullptr)
        identified_ = nextToIdentify_ = paths.size();
}

std::optional<std::size_t> RowSchedule::takeRow(std::size_t worker)
{
    BoardHeld lock(board_.mutex);
    TakenRows& taken = taken_[worker];
    if (stop_ || (taken.next == taken.end && !takeStretch(taken)))
        return std::nullopt;
    const std::size_t row = taken.next++;
    // A stop or the end of a hold comes without a wake-up, and the row waited for may then never start.
    while (!stop_ && !mayStart(row, lock)) {
        // A row not yet identified is waited for by helping to identify.
        if (identified_ <= row && identifyNextBlock(lock))
            continue;
        board_.workers.wait_for(lock, board_.lookAgainEvery);
    }
    if (stop_)
        return std::nullopt;
    reports_.begin(row, lock);
    return row;
}

// A question pauses the rows after it; a row before it, taken already, still starts (a run
// of one job would have done it first, and the report waits for it).
bool RowSchedule::mayStart(std::size_t row, const BoardHeld& held) const
{
    if (hold_.held() || reports_.questionOpenBefore(row, held) || identified_ <= row)
        return false;
    const std::optional<std::size_t> before = sameFileBefore_[row];
    return !before || done_[*before];
}

void RowSchedule::identifyRows()
{
    BoardHeld lock(board_.mutex);
    while (identifyNextBlock(lock)) {
    }
}

void RowSchedule::finish(std::size_t row, RowOutcome outcome)
{
    if (turns_)
        turns_->finished(row);
    const BoardHeld lock(board_.mutex);
    done_[row] = true;
    if (awaited_[row])
        board_.workers.notify_all();
    reports_.finish(row, std::move(outcome), lock);
}

void RowSchedule::leave()
{
    const std::lock_guard lock(board_.mutex);
    board_.reporter.notify_one();
    board_.workers.notify_all();
}

// The next rows of one folder, up to the most taken at once, into taken; false once none
// are left. Under the lock.
bool RowSchedule::takeStretch(TakenRows& taken)
{
    if (next_ < paths_.size()) {
        taken = {next_, next_ + 1};
        if (limits_.mostTakenAtOnce > 1) {
            const std::string folder = FolderPartOf(paths_[next_]);
            while (taken.end < paths_.size() && taken.end - taken.next < limits_.mostTakenAtOnce &&
                   FolderPartOf(paths_[taken.end]) == folder)
                ++taken.end;
        }
        next_ = taken.end;
        return true;
    }
    // Every row is taken: the later half of the longest rest is handed on (a last one too,
    // as its worker is busy with another).
    TakenRows& longest = *std::max_element(taken_.begin(), taken_.end(), [](const TakenRows& a, const TakenRows& b) {
        return a.end - a.next < b.end - b.next;
    });
    const std::size_t left = longest.end - longest.next;
    if (left == 0)
        return false;
    taken = {longest.next + left / 2, longest.end};
    longest.end = taken.next;
    return true;
}

// Claims the next block of rows still to identify, looks at their files without the lock
// and enters what it found; false when every block is claimed or the run stops.
bool RowSchedule::identifyNextBlock(BoardHeld& lock)
{
    const std::size_t first = nextToIdentify_;
    if (first >= paths_.size() || stop_)
        return false;
    const std::size_t end = std::min(paths_.size(), first + limits_.identifyAtOnce);
    nextToIdentify_ = end;
    lock.unlock();
    IdentifiedBlock found = identifyBlock(first, end);
    lock.lock();
    identifiedBlocks_.emplace(first, std::move(found));
    const std::size_t before = identified_;
    enterIdentified();
    if (identified_ != before)
        board_.workers.notify_all();
    return true;
}

RowSchedule::IdentifiedBlock RowSchedule::identifyBlock(std::size_t first, std::size_t end) const
{
    IdentifiedBlock found;
    found.identities.resize(end - first);
    for (std::size_t row = first; row < end; ++row)
        if (const std::optional<FileStamp> stamp = files_.stampOf(paths_[row]))
            found.identities[row - first] = FileIdentity{stamp->device, stamp->inode};
    if (turns_)
        for (std::size_t row = first; row < end; ++row)
            found.families.push_back(std::hash<std::string>{}(OutputNameFamily(save_, paths_[row])));
    return found;
}

// Enters the blocks that follow the rows identified so far, in list order, so that each row
// learns of the last row before it. Under the lock.
void RowSchedule::enterIdentified()
{
    for (auto block = identifiedBlocks_.begin(); block != identifiedBlocks_.end() && block->first == identified_;
         block = identifiedBlocks_.erase(block)) {
        const IdentifiedBlock& rows = block->second;
        for (std::size_t i = 0; i < rows.identities.size(); ++i) {
            const std::size_t row = identified_ + i;
            if (turns_)
                turns_->enter(row, rows.families[i]);
            if (!rows.identities[i])
                continue;
            const auto [last, added] = lastRowOf_.try_emplace(*rows.identities[i], row);
            if (!added) {
                sameFileBefore_[row] = last->second;
                awaited_[last->second] = true;
                last->second = row;
            }
        }
        identified_ += rows.identities.size();
    }
}
