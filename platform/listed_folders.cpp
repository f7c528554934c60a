#ifndef _WIN32

#include "platform/listed_folders.h"

#include <algorithm>
#include <mutex>

namespace {

// "a/b/" and "a/b" are one folder.
std::string_view KeyOf(std::string_view folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    return folder;
}

}  // namespace

void ListedFolders::record(std::string_view folder, const struct stat& info, std::vector<std::string> links)
{
    const std::lock_guard lock(mutex_);
    folders_[std::string(KeyOf(folder))] = Listed{info.st_dev, info.st_ino, std::move(links)};
}

const ListedFolders::Listed* ListedFolders::find(std::string_view folder) const
{
    const auto found = folders_.find(std::string(KeyOf(folder)));
    return found == folders_.end() ? nullptr : &found->second;
}

ListedFolders::Check ListedFolders::check(std::string_view folder, const struct stat& opened) const
{
    const std::lock_guard lock(mutex_);
    const Listed* listed = find(folder);
    if (listed == nullptr)
        return Check::NotListed;
    return listed->device == opened.st_dev && listed->inode == opened.st_ino ? Check::Same : Check::Replaced;
}

bool ListedFolders::isListed(std::string_view folder) const
{
    const std::lock_guard lock(mutex_);
    return find(folder) != nullptr;
}

bool ListedFolders::wasLink(std::string_view folder, std::string_view name) const
{
    const std::lock_guard lock(mutex_);
    const Listed* listed = find(folder);
    return listed != nullptr && std::find(listed->links.begin(), listed->links.end(), name) != listed->links.end();
}

#endif
