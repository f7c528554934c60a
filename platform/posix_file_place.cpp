#ifndef _WIN32

#include "platform/posix_file_place.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

#ifdef O_PATH
// Enough for the *at calls, and needs no right to read the folder.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// Why a folder is not the one listed: a link on the way down, or another folder in its place.
const char* ReplacedReason(std::string folder, const ListedFolders& listed)
{
    while (listed.isListed(folder)) {
        struct stat info {};
        if (lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            return kThroughLinkReason;
        const std::string parent = FolderOf(folder);
        if (parent == folder)
            break;
        folder = parent;
    }
    return kFolderReplacedReason;
}

}  // namespace

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

IoStatus OpenPlaceOf(const std::string& path, const ListedFolders& listed, FilePlace& place, FolderHandles* handles)
{
    const std::size_t slash = path.find_last_of('/');
    place.folderPath = FolderOf(path);
    place.name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (place.name.empty() || place.name == "." || place.name == "..")
        return IoStatus::Failed(kNotRegularFileReason);
    place.listed = listed.isListed(place.folderPath);
    if (handles != nullptr) {
        if (std::shared_ptr<const HeldFolder> held = handles->find(place.folderPath)) {
            // A listing made since the folder was opened must still be of this folder.
            if (!place.listed || listed.check(place.folderPath, held->info) == ListedFolders::Check::Same) {
                place.held = std::move(held);
                return {};
            }
            handles->forget(place.folderPath);
        }
    }
    place.owned.reset(open(place.folderPath.c_str(), kFolderFlags));
    if (!place.owned.valid())
        return IoStatus::Failed(ErrnoText());
    const bool keep = handles != nullptr && handles->held();
    if (!place.listed && !keep)
        return {};
    struct stat info {};
    if (fstat(place.owned.get(), &info) != 0)
        return IoStatus::Failed(ErrnoText());
    if (place.listed && listed.check(place.folderPath, info) != ListedFolders::Check::Same)
        return IoStatus::Failed(ReplacedReason(place.folderPath, listed));
    if (keep) {
        auto held = std::make_shared<HeldFolder>();
        held->descriptor = std::move(place.owned);
        held->info = info;
        handles->keep(place.folderPath, held);
        place.held = std::move(held);
    }
    return {};
}

#endif
