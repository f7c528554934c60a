#include "run/row_job.h"

#include "core/line_walk.h"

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

}  // namespace

RowOutcome ProcessRow(const RowContext& context, const std::string& path, WalkHost& host, RowGate& gate)
{
    FileSystem& files = context.files;
    const SaveSettings& save = context.task.save;
    if (!files.fileExists(path))
        return {RowOutcome::Kind::Missing};
    gate.started();
    Document document;
    std::string reason;
    switch (LoadText(files, path, document, reason)) {
    case LoadResult::Failed: gate.ask({Question::FailedSave, path, reason}); return Failed(reason);
    case LoadResult::Binary: return {RowOutcome::Kind::Done, RowStatus::Skipped, kBinaryFileReason};
    case LoadResult::Text: break;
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

    const NameTaken taken = gate.beginNaming();
    const std::string target = ResultPathFor(files, save, path, taken);
    gate.reserve(target);
    const bool backUp = save.OverwriteOriginal && save.MakeBackup;
    const std::string backup = backUp ? BackupPathFor(files, context.runBackupFolder, path, taken) : std::string();
    if (backUp)
        gate.reserve(backup);
    gate.endNaming();

    if (!gate.mayWrite())
        return {RowOutcome::Kind::Abandoned};
    if (backUp) {
        if (const IoStatus copied = files.copyFile(path, backup); !copied) {
            if (gate.ask({Question::FailedBackup, path, copied.reason}) == Answer::Yes)
                return Failed(copied.reason);
        }
    }
    if (const IoStatus saved = SaveDocument(files, target, document, SaveFormOf(save)); !saved) {
        gate.ask({Question::FailedSave, target, saved.reason});
        return Failed(saved.reason);
    }
    return {RowOutcome::Kind::Done, RowStatus::Changed};
}
