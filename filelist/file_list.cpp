/*
 * Keeps the rows in order and finds them by path through a hash table of row numbers. The hash
 * covers the case-folded path, so exact and case-ignoring lookups share one table and differ only
 * in how they compare the paths. Adding a row extends the table, while removing or reordering rows
 * changes their numbers and so needs a full rebuild.
 */
#include "filelist/file_list.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace {

char FoldChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// FNV-1a over the folded bytes: no folded copy of the path is made.
std::uint32_t FoldedHash(std::string_view path)
{
    std::uint32_t hash = 2166136261U;
    for (char c : path)
        hash = (hash ^ static_cast<unsigned char>(FoldChar(c))) * 16777619U;
    return hash;
}

}  // namespace

std::string FoldCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), FoldChar);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes must match first, since std::equal reads as many characters from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldChar(x) == FoldChar(y); });
}

template <typename Visit>
bool FileList::anyCandidate(std::string_view path, Visit visit) const
{
    if (slots_.empty())
        return false;
    const std::uint32_t hash = FoldedHash(path);
    const std::size_t mask = slots_.size() - 1;
    // An empty slot ends the probe, and the half-full limit ensures there is one. The mask wraps
    // the position because the capacity is a power of two.
    for (std::size_t at = hash & mask; slots_[at].row != kEmpty; at = (at + 1) & mask)
        if (slots_[at].hash == hash && visit(slots_[at].row))
            return true;
    return false;
}

void FileList::reserveSlotFor(std::size_t rows)
{
    // With 64 slots, row 33 needs 66 and doubles the table to 128.
    if (2 * rows <= slots_.size())
        return;
    std::size_t capacity = 64;
    while (capacity < 2 * rows)
        capacity *= 2;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(capacity, Slot{});
    // The stored hashes place the slots again without reading any path.
    for (const Slot& slot : old)
        if (slot.row != kEmpty)
            slots_[freeSlot(slot.hash)] = slot;
}

std::size_t FileList::freeSlot(std::uint32_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].row != kEmpty)
        at = (at + 1) & mask;
    return at;
}

template <typename Same>
bool FileList::addUnlessPresent(std::string path, Same same)
{
    // Growing moves the slots, so it must come before the probe position is worked out.
    reserveSlotFor(rows_.size() + 1);
    // One walk along the probe sequence both looks for the path and finds its slot.
    const std::uint32_t hash = FoldedHash(path);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    for (; slots_[at].row != kEmpty; at = (at + 1) & mask)
        if (slots_[at].hash == hash && same(rows_[slots_[at].row].Path, path))
            return false;
    slots_[at] = {hash, static_cast<std::uint32_t>(rows_.size())};
    FileEntry entry;
    entry.Path = std::move(path);
    rows_.push_back(std::move(entry));
    return true;
}

bool FileList::AddFile(const std::string& path)
{
    return addUnlessPresent(path, [](const std::string& row, const std::string& added) { return row == added; });
}

bool FileList::AddFileIgnoringCase(std::string path)
{
    return addUnlessPresent(std::move(path), EqualsIgnoringCase);
}

bool FileList::containsIgnoringCase(const std::string& path) const
{
    return anyCandidate(path, [&](std::size_t row) { return EqualsIgnoringCase(rows_[row].Path, path); });
}

std::size_t FileList::find(const std::string& path) const
{
    std::size_t found = rows_.size();
    anyCandidate(path, [&](std::size_t row) {
        // Paths differing only in case share a hash, so a mismatch answers false to keep probing.
        if (rows_[row].Path != path)
            return false;
        found = row;
        return true;
    });
    return found;
}

void FileList::clear()
{
    rows_.clear();
    slots_.clear();
}

void FileList::rebuildIndex()
{
    // Stale row numbers must go first, as reserveSlotFor leaves a table that is large enough
    // untouched.
    slots_.clear();
    reserveSlotFor(rows_.size());
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const std::uint32_t hash = FoldedHash(rows_[row].Path);
        slots_[freeSlot(hash)] = {hash, static_cast<std::uint32_t>(row)};
    }
}
