#include "run/row_job.h"

#include "core/line_walk.h"
#include "platform/file_permissions.h"
#include "platform/sha256.h"
#include "run/row_file_system.h"
#include "records/run_record.h"
#include "diff/unified_diff.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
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

// The text of a review's lost-update refusal.
constexpr const char* kChangedSinceReviewReason = "the file was changed on disk after the review";

bool ChangedSinceReview(const RowContext& context, const std::string& path, const FileBytes& bytes)
{
    if (!context.expectedContent)
        return false;
    const auto expected = context.expectedContent->find(path);
    return expected != context.expectedContent->end() && Sha256Hex(bytes.view()) != expected->second;
}

// SHA-256 of the original, for a run record. A big file's is taken on a thread of its
// own while the file is backed up and written, a piece at a time, so that a stop need not
// wait for the whole file; a small one's at once, without the cost of a thread's handover.
class HashOfOriginal {
public:
    HashOfOriginal(const FileBytes& bytes, const WalkHost& host) : bytes_(bytes)
    {
        constexpr std::size_t kOwnThreadFrom = std::size_t(1) << 20;
        if (bytes.size < kOwnThreadFrom) {
            hash_ = Sha256Hex(bytes.view());
            return;
        }
        later_ = std::async(std::launch::async, [bytes, &host]() -> std::optional<std::string> {
                     constexpr std::size_t kPiece = std::size_t(4) << 20;
                     Sha256 hash;
                     for (std::string_view rest = bytes.view(); !rest.empty(); rest.remove_prefix(
                              std::min(rest.size(), kPiece))) {
                         if (host.StopRequested())
                             return std::nullopt;
                         const std::string_view piece = rest.substr(0, kPiece);
                         hash.add(piece);
                         // The walk maps again what it still reads; the rest need not stay.
                         if (bytes.forgetPages != nullptr)
                             bytes.forgetPages(piece.data(), piece.size());
                     }
                     return hash.hex();
                 }).share();
    }
    // A file whose hash a stop cut short and that is written all the same has it taken here.
    std::string get() const
    {
        if (!later_.valid())
            return hash_;
        const std::optional<std::string> hash = later_.get();
        return hash ? *hash : Sha256Hex(bytes_.view());
    }

private:
    FileBytes bytes_;
    std::string hash_;
    std::shared_future<std::optional<std::string>> later_;
};
}  // namespace

RowOutcome ProcessRow(const RowContext& context, std::size_t row, const std::string& path, WalkHost& host,
                      RowGate& gate)
{
    FileSystem& files = context.files;
    const SaveSettings& save = context.task.save;
    if (PathTooLong(path)) {
        const std::string reason = CannotBeReadText(std::strerror(ENAMETOOLONG));
        gate.started();
        gate.ask({Question::FailedRead, path, reason});
        return Failed(reason);
    }
    // Loads and saves of the row go through it, so a file changed meanwhile is not overwritten.
    RowFileSystem rowFiles(files, path);
    Document document;
    const SaveForm form = SaveFormOf(save);
    std::optional<DocumentWalk> walk;
    bool streams = false;
    try {
        std::string reason;
        // A file gone since the list was made is asked after only when its read fails:
        // one look less for every file that is there.
        const LoadResult loaded = LoadText(rowFiles, path, document, reason);
        if (loaded == LoadResult::Failed && !files.fileExists(path))
            return {RowOutcome::Kind::Missing};
        gate.started();
        switch (loaded) {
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
        // A file that can be written while it is walked is walked only up to its first
        // change here: the rest of the walk happens as it is written.
        streams = SavesWhileWalking(document, form) && !context.dryRun;
        walk.emplace(document.buffer, context.task, host, context.finds);
        if (streams)
            walk->untilChanged(DocumentWalk::PassedLines::Released);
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
    std::shared_ptr<RowChange> change;
    if (context.keepChanges || context.dryRun) {
        change = std::make_shared<RowChange>();
        change->path = path;
        change->before = document.bytes;
        change->before.opened.reset();  // the change outlives the row
        // A file written while walked has its new bytes only as they are written.
        if (!context.changeBytes && !context.dryRun)
            change->before = {};
        else if (!streams)
            change->after = EncodeDocument(document, form);
    }
    const bool copyAfter = change && streams && context.changeBytes;
    if (context.dryRun)
        return {RowOutcome::Kind::Done, RowStatus::Changed, {}, change};

    // Taken before naming, which may make a read-only original writable.
    const std::optional<unsigned> permissions = !context.recorder || !save.OverwriteOriginal ? std::nullopt
                                                : document.bytes.permissions ? document.bytes.permissions
                                                                             : PermissionBitsOf(path);
    const NameTaken taken = gate.beginNaming();
    std::string target, backup;
    IoStatus placed = ResultPathFor(files, save, path, taken, target);
    if (placed && target != path)  // the original's own name is taken already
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
        // The new content, once whole, waits until the row may put it in place (the run is not
        // held and no earlier row's question waits). The record learns of the file then and
        // before it takes the file's place, so that a run killed at any moment can be undone.
        std::optional<Sha256> afterHash;
        std::optional<HashOfOriginal> before;
        bool replacesExisting = false;
        if (context.recorder) {
            replacesExisting = target != path && files.fileExists(target);
            afterHash.emplace();
            before.emplace(document.bytes, host);
        }
        const SaveObserver observer{[&](std::string_view piece) {
                                        if (afterHash)
                                            afterHash->add(piece);
                                        if (copyAfter)
                                            change->after += piece;
                                    },
                                    [&] {
                                        if (!gate.mayWrite())
                                            throw WalkStopped();
                                        // A file the record does not name could not be undone.
                                        if (context.recorder)
                                            if (const IoStatus noted = context.recorder->noted(
                                                    {path, target, backup, before->get(), afterHash->hex(),
                                                     replacesExisting, row, permissions});
                                                !noted)
                                                throw WalkFailed(RecordFailedText(noted.reason));
                                    }};
        if (backUp) {
            // A big original's copy ends early on a stop, and waits as the save does before it is
            // put in place; the row is then left as it was.
            const StopCheck stopped = [&] { return host.StopRequested() || !gate.mayWrite(); };
            if (const IoStatus copied = files.copyFile(path, backup, stopped); !copied) {
                if (host.StopRequested())
                    return {RowOutcome::Kind::Abandoned};
                const std::string reason = BackupFailedReason(backup, copied.reason);
                if (gate.ask({Question::FailedBackup, path, reason}) == Answer::Yes)
                    return Failed(reason);
                if (change)
                    change->backup.clear();
                backup.clear();
            }
        }
        std::size_t edits = 0;
        IoStatus saved = streams ? SaveWhileWalking(rowFiles, target, document, *walk, &observer, &edits)
                                 : SaveDocument(rowFiles, target, document, form, &observer);
        if (saved && change && !context.changeBytes)
            change->edits = streams ? edits : EditCount(document.bytes.view(), EncodeDocument(document, form));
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
    } catch (const WalkStopped&) {
        return {RowOutcome::Kind::Abandoned};
    }
    return {RowOutcome::Kind::Done, RowStatus::Changed, {}, change};
}
