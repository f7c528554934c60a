#include "run/row_job.h"

#include "core/line_walk.h"
#include "platform/file_permissions.h"
#include "platform/sha256.h"
#include "run/row_file_system.h"
#include "run/run_record.h"

#include <cerrno>
#include <cstring>
#include <new>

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

namespace {

RowOutcome Failed(std::string reason) { return {RowOutcome::Kind::Done, RowStatus::Failed, std::move(reason)}; }

// One file too big for the memory left fails alone; its temporaries went as the stack unwound.
RowOutcome OutOfMemory(RowGate& gate, const std::string& path)
{
    const std::string reason = std::strerror(ENOMEM);
    gate.ask({Question::FailedSave, path, reason});
    return Failed(reason);
}

// The text of a review's lost-update refusal.
constexpr const char* kChangedSinceReviewReason = "the file was changed on disk after the review";

bool ChangedSinceReview(const RowContext& context, const std::string& path, const FileBytes& bytes)
{
    if (!context.expectedContent)
        return false;
    const auto expected = context.expectedContent->find(path);
    return expected != context.expectedContent->end() && Sha256Hex(bytes.view()) != expected->second;
}

// SHA-256 of the bytes a save in the given form writes.
std::string HashOfSave(const Document& document, SaveForm form)
{
    Sha256 hash;
    EncodeDocumentTo(document, form, [&hash](std::string_view piece) { hash.add(piece); });
    return hash.hex();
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
        if (ChangedSinceReview(context, path, document.bytes)) {
            gate.ask({Question::FailedSave, path, kChangedSinceReviewReason});
            return Failed(kChangedSinceReviewReason);
        }
        const WalkOutcome walk = WalkDocument(document.buffer, context.task, host, context.finds);
        // A walk that ran past the matcher's limits leaves its file as it was, and is
        // asked about as a file that cannot be read is.
        if (walk.failed()) {
            gate.ask({Question::FailedSave, path, walk.failure});
            return Failed(walk.failure);
        }
        if (!walk.changed || host.StopRequested())
            return {RowOutcome::Kind::Done, RowStatus::Unchanged};
    } catch (const std::bad_alloc&) {
        return OutOfMemory(gate, path);
    }
    std::shared_ptr<RowChange> change;
    if (context.keepChanges || context.dryRun) {
        change = std::make_shared<RowChange>();
        change->path = path;
        change->before = document.bytes;
        change->after = EncodeDocument(document, SaveFormOf(save));
    }
    if (context.dryRun)
        return {RowOutcome::Kind::Done, RowStatus::Changed, {}, change};

    // Taken before naming, which may make a read-only original writable.
    const std::optional<unsigned> permissions =
        context.recorder && save.OverwriteOriginal ? PermissionBitsOf(path) : std::nullopt;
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
    if (change) {
        change->output = target;
        change->backup = backup;
    }
    try {
        if (context.recorder) {
            const std::string after =
                change ? Sha256Hex(change->after) : HashOfSave(document, SaveFormOf(save));
            context.recorder->writing({path, target, backup, Sha256Hex(document.bytes.view()), after,
                                       target != path && files.fileExists(target), 0, permissions});
        }
        if (backUp) {
            if (const IoStatus copied = files.copyFile(path, backup); !copied) {
                const std::string reason = BackupFailedReason(backup, copied.reason);
                if (gate.ask({Question::FailedBackup, path, reason}) == Answer::Yes)
                    return Failed(reason);
                if (change)
                    change->backup.clear();
            }
        }
        if (const IoStatus saved = SaveDocument(rowFiles, target, document, SaveFormOf(save)); !saved) {
            gate.ask({Question::FailedSave, target, saved.reason});
            return Failed(saved.reason);
        }
    } catch (const std::bad_alloc&) {
        return OutOfMemory(gate, path);
    }
    return {RowOutcome::Kind::Done, RowStatus::Changed, {}, change};
}
