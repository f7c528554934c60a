#pragma once

#include "filelist/row_status.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// One row of the list of files to edit.
struct FileEntry {
    std::string Path;
    RowStatus Status = RowStatus::New;
    std::string Reason;  // why the last run failed or skipped the row
    bool Checked = true;
};

// The ordered rows, indexed by the hash of each case-folded path so that adding
// or finding a file never scans the whole list.
class FileList {
public:
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const FileEntry& row(std::size_t i) const { return rows_[i]; }
    const std::deque<FileEntry>& rows() const { return rows_; }

    // Appends a checked "New" row unless a row has exactly this path.
    bool AddFile(const std::string& path);
    // Whether a row's path equals path when letter case is ignored.
    bool containsIgnoringCase(const std::string& path) const;
    // AddFile for the folder scan: no row is added when one equals path ignoring case.
    bool AddFileIgnoringCase(std::string path);

    void setStatus(std::size_t i, RowStatus status, std::string reason = {})
    {
        rows_[i].Status = status;
        rows_[i].Reason = std::move(reason);
    }
    void setChecked(std::size_t i, bool checked) { rows_[i].Checked = checked; }

    // Index of the row with exactly this path, or size() when none has it.
    std::size_t find(const std::string& path) const;

    // Removes every row for which remove(row) holds.
    template <typename Remove>
    void removeIf(Remove remove);
    void clear();
    // Reorders the rows; less must be a strict weak order. Equal rows keep their order.
    template <typename Less>
    void sort(Less less);

private:
    void rebuildIndex();
    // Calls visit(row) for each row whose folded path may equal path's until it answers true.
    template <typename Visit>
    bool anyCandidate(std::string_view path, Visit visit) const;

    // Appends a row unless same(row path, path) holds for a row of the same folded path.
    template <typename Same>
    bool addUnlessPresent(std::string path, Same same);
    // Grows the index so that it holds rows at most half full.
    void reserveSlotFor(std::size_t rows);
    std::size_t freeSlot(std::uint32_t hash) const;

    // An open-addressing table of (folded-path hash, row), at most half full.
    // Eight bytes a slot keep the table small enough to stay mostly in cache.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t row = kEmpty;
    };
    static constexpr std::uint32_t kEmpty = UINT32_MAX;

    std::deque<FileEntry> rows_;  // a deque grows without copying the rows it has
    std::vector<Slot> slots_;
};

// Lower-cases the ASCII letters A to Z only.
std::string FoldCase(std::string text);
// Equality under that folding.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);


template <typename Remove>
void FileList::removeIf(Remove remove)
{
    std::erase_if(rows_, remove);
    rebuildIndex();
}

template <typename Less>
void FileList::sort(Less less)
{
    std::stable_sort(rows_.begin(), rows_.end(), less);
    rebuildIndex();
}
