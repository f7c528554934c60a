#ifndef _WIN32

#include "platform/posix_kept_original.h"

#include "platform/posix_io.h"
#include "platform/posix_metadata.h"
#include "platform/posix_temporary.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

IoStatus BackupFailed(const FilePlace& backup, const std::string& reason)
{
    return IoStatus::Failed("cannot write the backup " + backup.folderPath + "/" + backup.name + ": " + reason);
}

}  // namespace

IoStatus CopyOpenFileTo(int from, const struct stat& info, const FilePlace& to, const StopCheck& stopped,
                        const ByteSink& eachPiece)
{
    TemporaryFile temporary;
    if (IoStatus created = temporary.create(to.folder(), to.folderPath); !created)
        return created;
    off_t size = 0;
    if (IoStatus copied = CopyBytes(from, 0, temporary.descriptor(), 0, -1, size, stopped, eachPiece); !copied)
        return copied;
    CopyExtendedAttributes(from, temporary.descriptor());
    const timespec times[2] = {info.st_atim, info.st_mtim};
    if (fchmod(temporary.descriptor(), info.st_mode & 0777) != 0 || futimens(temporary.descriptor(), times) != 0)
        return IoStatus::Failed(ErrnoText());
    return temporary.renameOver(to.name);
}

IoStatus LinkOrCopyOriginal(const FilePlace& original, int descriptor, const struct stat& info,
                            const FilePlace& backup)
{
    if (linkat(original.folder(), original.name.c_str(), backup.folder(), backup.name.c_str(), 0) == 0) {
        // The link is made by name: it must be of the file the save read and checked.
        struct stat linked {};
        if (fstatat(backup.folder(), backup.name.c_str(), &linked, AT_SYMLINK_NOFOLLOW) == 0 &&
            linked.st_ino == info.st_ino && linked.st_dev == info.st_dev)
            return {};
        DropKeptOriginal(backup);
        return IoStatus::Failed(kChangedOnDiskReason);
    }
    // Whatever refused the link (EXDEV, EPERM, EMLINK, a name already there), a copy
    // replaces what is at the name, as the backup's copy always did.
    return KeepCopyOf(descriptor, info, backup);
}

IoStatus KeepCopyOf(int descriptor, const struct stat& info, const FilePlace& backup)
{
    if (IoStatus copied = CopyOpenFileTo(descriptor, info, backup); !copied)
        return BackupFailed(backup, copied.reason);
    return {};
}

void DropKeptOriginal(const FilePlace& backup) { unlinkat(backup.folder(), backup.name.c_str(), 0); }

#endif
