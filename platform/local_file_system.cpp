// The POSIX side's saves and copies; Windows has local_file_system_windows.cpp. Reads are
// in local_file_system_read.cpp, listings in local_file_system_listing.cpp, the two ways of
// saving in posix_rename_save.cpp and posix_in_place_save.cpp.
#ifndef _WIN32

#include "platform/local_file_system.h"

#include "platform/posix_io.h"
#include "platform/posix_kept_original.h"
#include "platform/posix_metadata.h"
#include "platform/posix_save.h"
#include "platform/posix_temporary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace {


// The file a link at path names, which a save through the link writes; path itself when
// it cannot be followed.
std::string LinkTarget(const std::string& path)
{
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path : resolved.string();
}

IoStatus OpenExisting(const FilePlace& place, ExistingFile& existing)
{
    const int descriptor =
        openat(place.folder(), place.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    existing.isLink = descriptor < 0 && errno == ELOOP;
    if (descriptor < 0)
        return errno == ENOENT || errno == ELOOP ? IoStatus() : IoStatus::Failed(ErrnoText());
    existing.opened.reset(descriptor);
    existing.descriptor = descriptor;
    if (fstat(descriptor, &existing.info) != 0)
        return IoStatus::Failed(ErrnoText());
    if (!S_ISREG(existing.info.st_mode))
        return IoStatus::Failed(kNotRegularFileReason);
    return {};
}

// The read's descriptor and folder of the file at the path, while that file still has a
// name; its metadata is taken afresh, since a save keeps the file's metadata as it is now.
bool TakeOpenedFile(OpenedFile* asRead, const std::string& path, FilePlace& place, ExistingFile& existing)
{
    auto* file = dynamic_cast<PosixOpenedFile*>(asRead);
    if (file == nullptr)
        return false;
    const FilePlace& read = file->place();
    const std::size_t slash = path.find_last_of('/');
    if (path.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, read.name) != 0 ||
        FolderOf(path) != read.folderPath || fstat(file->descriptor(), &existing.info) != 0 ||
        existing.info.st_nlink == 0)
        return false;
    place.borrowed = read.folder();
    place.folderPath = read.folderPath;
    place.name = read.name;
    place.listed = read.listed;
    existing.descriptor = file->descriptor();
    existing.asRead = file;
    return true;
}

// A file the process may not write is never replaced through its folder, though the
// folder would let it: that would hand another user's file to this one. The owner may
// (a read-only file of one's own is made writable), and root may write any.
bool MayReplace(const FilePlace& place, const struct stat& info, uid_t self)
{
    return self == 0 || info.st_uid == self || faccessat(place.folder(), place.name.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

IoStatus LocalFileSystem::findExisting(const std::string& path, const ReplaceGuard& guard, FilePlace& place,
                                       ExistingFile& existing) const
{
    if (guard.throughLink && TakeOpenedFile(guard.asRead.get(), path, place, existing))
        return {};
    if (IoStatus opened = OpenPlaceOf(path, listed_, place, &folders_); !opened)
        return opened;
    IoStatus opened = OpenExisting(place, existing);
    // Only a link at the path costs the look that follows it.
    if (!opened || !existing.isLink || !guard.throughLink)
        return opened;
    if (place.listed && !listed_.wasLink(place.folderPath, place.name))
        return IoStatus::Failed(kThroughLinkReason);
    const std::string target = LinkTarget(path);
    if (target == path)
        return {};
    place = FilePlace();
    if (IoStatus found = OpenPlaceOf(target, listed_, place, &folders_); !found)
        return found;
    return OpenExisting(place, existing);
}

IoStatus LocalFileSystem::replaceFileWith(const std::string& path, const ContentWriter& writeContent)
{
    ReplaceGuard plain;
    plain.ownerMayWrite = true;
    return replaceFileGuarded(path, writeContent, plain);
}

IoStatus LocalFileSystem::replaceFileGuarded(const std::string& path, const ContentWriter& writeContent,
                                             const ReplaceGuard& guard)
{
    FilePlace place;
    ExistingFile existing;
    if (IoStatus found = findExisting(path, guard, place, existing); !found)
        return found;
    cleanFolderOnce(place);
    if (guard.unchangedSince && (!existing.valid() || StampOf(existing.info) != *guard.unchangedSince))
        return IoStatus::Failed(kChangedOnDiskReason);
    if (existing.valid() && !MayReplace(place, existing.info, folders_.effectiveUser()))
        return IoStatus::Failed(kMayNotWriteReason);
    FilePlace backup;
    const bool keeps = !guard.keepReplacedAt.empty() && existing.valid();
    if (keeps) {
        if (IoStatus opened = OpenPlaceOf(guard.keepReplacedAt, listed_, backup, &folders_); !opened)
            return opened;
        cleanFolderOnce(backup);
    }
    if (guard.throughLink && existing.valid() && existing.info.st_nlink > 1) {
        // A file rewritten in place keeps its inode, so its backup can only be a copy.
        if (keeps)
            if (IoStatus copied = KeepCopyOf(existing.descriptor, existing.info, backup); !copied)
                return copied;
        IoStatus rewritten = ReplaceInPlace(place, writeContent, guard, existing, step_);
        if (!rewritten && keeps)
            DropKeptOriginal(backup);
        return rewritten;
    }
    IoStatus replaced = ReplaceByRename(place, writeContent, guard, existing, step_, keeps ? &backup : nullptr);
    // Often the last descriptor of the replaced file, whose blocks are freed on the close.
    if (replaced && existing.opened.valid())
        closer_->close(existing.opened.release());
    if (replaced && existing.asRead != nullptr)
        existing.asRead->markReplaced();
    return replaced;
}

bool LocalFileSystem::canLinkBackup(const std::string& path, const std::string& backup) const
{
    // A folder the copy could not be written to either is left to the copy, which asks.
    const std::string folderPath = FolderOf(backup);
    struct stat file {}, folder {};
    return fstatat(AT_FDCWD, path.c_str(), &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode) &&
           file.st_nlink == 1 && stat(folderPath.c_str(), &folder) == 0 && folder.st_dev == file.st_dev &&
           access(folderPath.c_str(), W_OK | X_OK) == 0;
}

IoStatus LocalFileSystem::copyFile(const std::string& source, const std::string& target, const StopCheck& stopped,
                                   const ByteSink& eachPiece)
{
    FilePlace from;
    int descriptor = -1;
    bool throughLink = false;
    if (IoStatus opened = openToRead(source, O_RDONLY | O_NONBLOCK | O_CLOEXEC, from, descriptor, throughLink);
        !opened)
        return opened;
    Descriptor file(descriptor);
    struct stat info {};
    if (fstat(file.get(), &info) != 0)
        return IoStatus::Failed(ErrnoText());
    if (!S_ISREG(info.st_mode))
        return IoStatus::Failed(kNotRegularFileReason);
    FilePlace to;
    if (IoStatus opened = OpenPlaceOf(target, listed_, to, &folders_); !opened)
        return opened;
    cleanFolderOnce(to);
    return CopyOpenFileTo(file.get(), info, to, stopped, eachPiece);
}

void LocalFileSystem::cleanFolderOnce(const FilePlace& place)
{
    {
        const std::shared_lock lock(cleanedMutex_);
        if (cleanedFolders_.count(place.folderPath) != 0)
            return;
    }
    {
        const std::lock_guard lock(cleanedMutex_);
        if (!cleanedFolders_.insert(place.folderPath).second)
            return;
    }
    // Outside the lock, so other saves wait for no folder's listing; a temporary they make
    // meanwhile is locked, which the cleaner leaves alone.
    CleanAbandonedFiles(place.folder());
}

#endif
