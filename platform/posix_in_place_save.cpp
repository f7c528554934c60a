#ifndef _WIN32

#include "platform/in_place_journal.h"
#include "platform/posix_io.h"
#include "platform/posix_metadata.h"
#include "platform/posix_save.h"
#include "platform/posix_temporary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file opened for the rewrite must be the one read, as it was read and as the journal
// copied it.
IoStatus CheckRewriteTarget(int file, const ExistingFile& existing, const ReplaceGuard& guard,
                            const JournalLayout& layout)
{
    struct stat info {};
    if (fstat(file, &info) != 0 || info.st_ino != existing.info.st_ino || info.st_dev != existing.info.st_dev ||
        info.st_size != layout.oldSize || (guard.unchangedSince && StampOf(info) != *guard.unchangedSince))
        return IoStatus::Failed(kChangedOnDiskReason);
    return {};
}

IoStatus Rewrite(int file, int journal, const JournalLayout& layout, const SaveStepHook& step)
{
    if (IoStatus reserved = Reserve(file, layout.newSize); !reserved)
        return reserved;
    off_t copied = 0;
    const StopCheck eachChunk = [&step] {
        if (step)
            step(SaveStep::TargetChunkWritten);
        return false;
    };
    if (IoStatus written = CopyBytes(journal, layout.newAt(), file, 0, layout.newSize, copied, eachChunk); !written)
        return written;
    if (copied != layout.newSize || ftruncate(file, layout.newSize) != 0)
        return IoStatus::Failed(copied != layout.newSize ? kChangedOnDiskReason : ErrnoText().c_str());
    if (step)
        step(SaveStep::TargetRewritten);
    if (IoStatus synced = Sync(file); !synced)
        return synced;
    if (step)
        step(SaveStep::TargetSynced);
    return {};
}

}  // namespace

IoStatus ReplaceInPlace(const FilePlace& place, const ContentWriter& writeContent, const ReplaceGuard& guard,
                        const ExistingFile& existing, const SaveStepHook& step)
{
    const mode_t mode = existing.info.st_mode & 07777;
    TemporaryFile journal;
    JournalLayout layout;
    if (IoStatus created = journal.create(place.folder(), place.folderPath, kJournalSuffix); !created)
        return created;
    if (IoStatus written = WriteJournal(journal.descriptor(), existing.descriptor, existing.info, place.name,
                                        guard.ownerMayWrite ? mode | S_IWUSR : mode, writeContent, layout, step);
        !written)
        return written;
    if (step)
        step(SaveStep::JournalSynced);

    // The owner of a read-only file may write it for the moment of the rewrite.
    const bool madeWritable = faccessat(place.folder(), place.name.c_str(), W_OK, AT_EACCESS) != 0 &&
                              fchmod(existing.descriptor, mode | S_IWUSR) == 0;
    Descriptor file(openat(place.folder(), place.name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    IoStatus status = file.valid() ? CheckRewriteTarget(file.get(), existing, guard, layout)
                                   : IoStatus::Failed(errno == ELOOP ? kThroughLinkReason : ErrnoText().c_str());
    bool touched = false;
    if (status) {
        touched = true;
        status = Rewrite(file.get(), journal.descriptor(), layout, step);
    }
    if (!status && touched) {
        // Put the old bytes and times back; the journal stays if even that fails, and the
        // folder's next clean-up tries again.
        off_t restored = 0;
        const timespec times[2] = {existing.info.st_atim, existing.info.st_mtim};
        if (CopyBytes(journal.descriptor(), layout.oldAt(), file.get(), 0, layout.oldSize, restored) &&
            ftruncate(file.get(), layout.oldSize) == 0) {
            futimens(file.get(), times);
        } else {
            status.reason += "; the old content is kept in " + place.folderPath + "/" + journal.name();
            journal.keep();
        }
    }
    if (status && guard.ownerMayWrite)
        fchmod(existing.descriptor, mode | S_IWUSR);
    else if (madeWritable)
        fchmod(existing.descriptor, mode);
    return status;
}

#endif
