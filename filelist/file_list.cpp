#include "filelist/file_list.h"

#include <algorithm>

std::string FoldCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool FileList::AddFile(const std::string& path)
{
    if (!paths_.insert(path).second)
        return false;
    ++foldedPaths_[FoldCase(path)];
    FileEntry entry;
    entry.Path = path;
    rows_.push_back(std::move(entry));
    return true;
}

bool FileList::containsIgnoringCase(const std::string& path) const
{
    return foldedPaths_.count(FoldCase(path)) != 0;
}

std::size_t FileList::firstSelected() const
{
    const auto it = std::find_if(rows_.begin(), rows_.end(), [](const FileEntry& e) { return e.Selected; });
    return static_cast<std::size_t>(it - rows_.begin());
}

std::size_t FileList::find(const std::string& path) const
{
    if (paths_.count(path) == 0)
        return rows_.size();
    const auto it = std::find_if(rows_.begin(), rows_.end(), [&](const FileEntry& e) { return e.Path == path; });
    return static_cast<std::size_t>(it - rows_.begin());
}

void FileList::removeSelected()
{
    std::erase_if(rows_, [](const FileEntry& e) { return e.Selected; });
    rebuildIndex();
}

void FileList::clear()
{
    rows_.clear();
    paths_.clear();
    foldedPaths_.clear();
}

void FileList::rebuildIndex()
{
    paths_.clear();
    foldedPaths_.clear();
    for (const FileEntry& e : rows_) {
        paths_.insert(e.Path);
        ++foldedPaths_[FoldCase(e.Path)];
    }
}

int CompareListText(std::u16string_view a, std::u16string_view b)
{
    const auto fold = [](char16_t unit) -> int { return unit >= u'a' && unit <= u'z' ? unit - 32 : unit; };
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (const int difference = fold(a[i]) - fold(b[i]); difference != 0)
            return difference;
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}
