#ifndef _WIN32

#include "platform/posix_io.h"
#include "platform/posix_kept_original.h"
#include "platform/posix_metadata.h"
#include "platform/posix_save.h"
#include "platform/posix_temporary.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>

namespace {

// The permission bits a file may have when it must grant no more than accessOf.
std::optional<mode_t> AccessLimit(const std::string& accessOf)
{
    struct stat info {};
    if (accessOf.empty() || stat(accessOf.c_str(), &info) != 0)
        return std::nullopt;
    return info.st_mode & 0777;
}

// The last look before the rename: the name must still be the file read, as it was read.
// One call on the name covers both, and it comes after the new file is complete, so that
// a writer appending meanwhile fails the save instead of losing its bytes.
IoStatus CheckStillAsRead(const FilePlace& place, const ExistingFile& existing, const ReplaceGuard& guard)
{
    if (!guard.unchangedSince)
        return {};
    struct stat now {};
    if (fstatat(place.folder(), place.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return IoStatus::Failed(kChangedOnDiskReason);
    if (S_ISLNK(now.st_mode) && !existing.isLink)
        return IoStatus::Failed(kThroughLinkReason);
    if (StampOf(now) != *guard.unchangedSince)
        return IoStatus::Failed(kChangedOnDiskReason);
    return {};
}

IoStatus GiveMode(const TemporaryFile& temporary, const ReplaceGuard& guard, const ExistingFile& existing)
{
    mode_t given = NewFileMode();
    if (existing.valid()) {
        if (IoStatus kept = KeepMetadata(existing.descriptor, existing.info, temporary.descriptor(),
                                           temporary.madeAs(), given); !kept)
            return kept;
    } else if (fchmod(temporary.descriptor(), given) != 0) {
        return IoStatus::Failed(ErrnoText());
    }
    mode_t mode = given;
    if (const std::optional<mode_t> limit = AccessLimit(guard.accessOf))
        mode &= *limit;
    if (guard.ownerMayWrite)
        mode |= S_IWUSR;
    if (mode != given && fchmod(temporary.descriptor(), mode) != 0)
        return IoStatus::Failed(ErrnoText());
    return {};
}

}  // namespace

IoStatus ReplaceByRename(const FilePlace& place, const ContentWriter& writeContent, const ReplaceGuard& guard,
                         const ExistingFile& existing, const SaveStepHook& step, const FilePlace* keepAt)
{
    TemporaryFile temporary;
    if (IoStatus created = temporary.create(place.folder(), place.folderPath); !created)
        return created;
    off_t size = 0;
    if (IoStatus written = WriteContent(temporary.descriptor(), writeContent, size); !written)
        return written;
    if (IoStatus given = GiveMode(temporary, guard, existing); !given)
        return given;
#ifdef __linux__
    // A rename over a file makes ext4 (and btrfs) start writing the new bytes out, so that
    // a crash cannot leave the name with no content, and it does so holding the folder's
    // lock. Started here, the same writing leaves the lock free for other saves in the folder.
    if (existing.valid())
        sync_file_range(temporary.descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    if (step)
        step(SaveStep::TemporaryWritten);
    if (IoStatus unchanged = CheckStillAsRead(place, existing, guard); !unchanged)
        return unchanged;
    const bool keeps = keepAt != nullptr && existing.valid();
    if (keeps) {
        if (IoStatus kept = LinkOrCopyOriginal(place, existing.descriptor, existing.info, *keepAt); !kept)
            return kept;
        if (step)
            step(SaveStep::OriginalKept);
    }
    IoStatus renamed = temporary.renameOver(place.name);
    if (!renamed && keeps)
        DropKeptOriginal(*keepAt);
    return renamed;
}

#endif
