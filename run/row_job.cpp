#include "run/row_job.h"

#include "core/line_walk.h"
#include "run/row_file_system.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

LoadResult LoadText(FileSystem& files, const std::string& path, Document& document, std::string& reason)
{
    FileBytes bytes;
    if (IoStatus read = files.readDocument(path, bytes); !read) {
        reason = read.reason;
        return LoadResult::Failed;
    }
    if (LooksBinary(bytes.view()))
        return LoadResult::Binary;
    document = DecodeDocument(std::move(bytes));
    return LoadResult::Text;
}

bool ChangedWhileRead(const FileSystem& files, const std::string& path, const FileBytes& bytes)
{
    return bytes.cutShort && (bytes.wasCutShort() || files.stampOf(path) != bytes.stamp);
}

namespace {

RowOutcome Failed(std::string reason) { return {RowOutcome::Kind::Done, RowStatus::Failed, std::move(reason)}; }

// One file too big for the memory left fails alone; its temporaries went as the stack unwound.
RowOutcome OutOfMemory(RowGate& gate, const std::string& path)
{
    const std::string reason = std::strerror(ENOMEM);
    gate.ask({Question::FailedSave, path, reason});
    return Failed(reason);
}

}  // namespace

RowOutcome ProcessRow(const RowContext& context, const std::string& path, WalkHost& host, RowGate& gate)
{
    FileSystem& files = context.files;
    const SaveSettings& save = context.task.save;
    if (PathTooLong(path)) {
        const std::string reason = CannotBeReadText(std::strerror(ENAMETOOLONG));
        gate.started();
        gate.ask({Question::FailedRead, path, reason});
        return Failed(reason);
    }
    if (!files.fileExists(path))
        return {RowOutcome::Kind::Missing};
    gate.started();
    // Loads and saves of the row go through it, so a file changed meanwhile is not overwritten.
    RowFileSystem rowFiles(files, path);
    Document document;
    const SaveForm form = SaveFormOf(save);
    std::optional<DocumentWalk> walk;
    try {
        std::string reason;
        switch (LoadText(rowFiles, path, document, reason)) {
        case LoadResult::Failed:
            reason = CannotBeReadText(reason);
            gate.ask({Question::FailedRead, path, reason});
            return Failed(reason);
        case LoadResult::Binary: return {RowOutcome::Kind::Done, RowStatus::Skipped, kBinaryFileReason};
        case LoadResult::Text: break;
        }
        // A file that can be written while it is walked is walked only up to its first
        // change here: the rest of the walk happens as it is written.
        walk.emplace(document.buffer, context.task, host, context.finds);
        if (SavesWhileWalking(document, form))
            walk->untilChanged();
        else
            walk->toEnd();
        if (ChangedWhileRead(files, path, document.bytes)) {
            const std::string reason = CannotBeReadText(kChangedWhileReadReason);
            gate.ask({Question::FailedRead, path, reason});
            return Failed(reason);
        }
        // A walk that ran past the matcher's limits leaves its file as it was, and is
        // asked about as a file that cannot be read is.
        if (const WalkOutcome& walked = walk->outcome(); walked.failed()) {
            gate.ask({Question::FailedSave, path, walked.failure});
            return Failed(walked.failure);
        }
        if (!walk->outcome().changed || host.StopRequested())
            return {RowOutcome::Kind::Done, RowStatus::Unchanged};
    } catch (const std::bad_alloc&) {
        return OutOfMemory(gate, path);
    }

    const NameTaken taken = gate.beginNaming();
    std::string target, backup;
    IoStatus placed = ResultPathFor(files, save, path, taken, target);
    if (placed)
        gate.reserve(target);
    const bool backUp = save.OverwriteOriginal && save.MakeBackup;
    if (placed && backUp) {
        placed = BackupPathFor(files, context.runBackupFolder, path, taken, backup);
        if (placed)
            gate.reserve(backup);
    }
    gate.endNaming();
    if (!placed) {
        gate.ask({Question::FailedSave, path, placed.reason});
        return Failed(placed.reason);
    }

    if (!gate.mayWrite())
        return {RowOutcome::Kind::Abandoned};
    try {
        if (backUp) {
            if (const IoStatus copied = files.copyFile(path, backup); !copied) {
                const std::string reason = BackupFailedReason(backup, copied.reason);
                if (gate.ask({Question::FailedBackup, path, reason}) == Answer::Yes)
                    return Failed(reason);
            }
        }
        IoStatus saved = SavesWhileWalking(document, form) ? SaveWhileWalking(rowFiles, target, document, *walk)
                                                           : SaveDocument(rowFiles, target, document, form);
        // A file changed while it was copied out is caught by the save's own check when it
        // replaces the original; a result elsewhere is taken back here.
        if (saved && target != path && ChangedWhileRead(files, path, document.bytes)) {
            files.deleteFile(target);
            saved = IoStatus::Failed(kChangedWhileReadReason);
        }
        if (!saved) {
            gate.ask({Question::FailedSave, target, saved.reason});
            return Failed(saved.reason);
        }
    } catch (const std::bad_alloc&) {
        return OutOfMemory(gate, path);
    } catch (const WalkFailed& failure) {
        gate.ask({Question::FailedSave, path, failure.what()});
        return Failed(failure.what());
    }
    return {RowOutcome::Kind::Done, RowStatus::Changed};
}
