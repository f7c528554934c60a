/*
 * Undoes a recorded run by comparing SHA-256 hashes in its record with what is on disk now.
 * PlanUndo loads the record, refuses the run as a whole or judges its entries one by one, and
 * writes nothing. UndoRun makes that plan afresh, carries it out, turns failed items into Kept and
 * stores the record with undone set. Items and record entries are paired by index, so both lists
 * must keep the same order and length.
 */
#include "run/run_undo.h"

#include "platform/file_permissions.h"
#include "platform/sha256.h"

namespace {

constexpr const char* kChangedSinceReason = "it was changed after the run";
constexpr const char* kGoneReason = "it no longer exists";
constexpr const char* kAsBeforeReason = "it is as it was before the run";
constexpr const char* kReplacedReason = "it replaced a file that stood there before the run";
constexpr const char* kBadBackupReason = "its backup is missing or no longer holds the original";

// When output equals path the run wrote over the original, so without a backup nothing is left to
// restore from.
bool OverOriginalWithoutBackup(const RecordEntry& entry) { return entry.output == entry.path && entry.backup.empty(); }

// The action for one entry, judged by the file's content now.
UndoItem Judge(FileSystem& files, const RecordEntry& entry)
{
    // The item starts as Kept, so the early returns below only have to fill in the reason.
    UndoItem item;
    item.path = entry.output;
    std::string content;
    if (!files.fileExists(entry.output)) {
        item.reason = kGoneReason;
        return item;
    }
    if (IoStatus read = files.readFile(entry.output, content); !read) {
        item.reason = read.reason;
        return item;
    }
    const std::string now = Sha256Hex(content);
    // With before hash A and after hash B, content hashing to A is as before and C is a later
    // change. A result at another path is not compared with A, because the original there was not
    // overwritten.
    if (now != entry.after) {
        item.alreadyAsBefore = now == entry.before && entry.output == entry.path;
        item.reason = item.alreadyAsBefore ? kAsBeforeReason : kChangedSinceReason;
        return item;
    }
    // A result beside the original is undone by deleting it, unless it took the place of an
    // earlier file: deleting it would not bring that file back.
    if (entry.output != entry.path) {
        if (entry.replacedExisting) {
            item.reason = kReplacedReason;
            return item;
        }
        item.action = UndoAction::Removed;
        return item;
    }
    std::string backup;
    // The backup is read and hashed while planning too, so the plan does not announce a restore
    // that a damaged backup would prevent.
    if (!files.readFile(entry.backup, backup) || Sha256Hex(backup) != entry.before) {
        item.reason = kBadBackupReason;
        return item;
    }
    item.action = UndoAction::Restored;
    return item;
}

// Puts the original back through any link at its path, so links and the file's owner stay.
IoStatus Restore(FileSystem& files, const RecordEntry& entry)
{
    // Read and hashed again, since the backup may have changed after Judge looked at it; these
    // very bytes are the ones written below.
    std::string backup;
    if (IoStatus read = files.readFile(entry.backup, backup); !read)
        return read;
    if (Sha256Hex(backup) != entry.before)
        return IoStatus::Failed(kBadBackupReason);
    ReplaceGuard guard;
    guard.throughLink = true;
    // The stamp is taken before the content is read. Taken afterwards, it could already belong to
    // a change that the hash check never saw.
    guard.unchangedSince = files.stampOf(entry.path);
    std::string content;
    // Checked again just before the write: a file changed since the plan is kept.
    if (!files.readFile(entry.path, content) || Sha256Hex(content) != entry.after)
        return IoStatus::Failed(kChangedSinceReason);
    if (IoStatus written = files.replaceFileGuarded(
            entry.path, [&backup](const ByteSink& sink) { sink(backup); }, guard);
        !written)
        return written;
    // Recorded permission bits take precedence; an entry without them gets those of its backup
    // file.
    if (entry.permissions)
        SetPermissionBits(entry.path, *entry.permissions);
    else
        CopyPermissions(entry.backup, entry.path);
    return {};
}

}  // namespace

UndoPlan PlanUndo(FileSystem& files, const std::string& recordPath)
{
    UndoPlan plan;
    std::optional<RunRecord> record = ReadRunRecord(files, recordPath, plan.reason);
    if (!record) {
        plan.kind = UndoPlan::Kind::Unreadable;
        return plan;
    }
    plan.record = std::move(*record);
    if (plan.record.undone) {
        plan.kind = UndoPlan::Kind::AlreadyUndone;
        return plan;
    }
    // A single such entry refuses the whole run before anything is judged, so items stays empty
    // and no file is undone halfway.
    for (const RecordEntry& entry : plan.record.entries)
        if (OverOriginalWithoutBackup(entry)) {
            plan.kind = UndoPlan::Kind::NoBackups;
            return plan;
        }
    for (const RecordEntry& entry : plan.record.entries)
        plan.items.push_back(Judge(files, entry));
    return plan;
}

UndoPlan UndoRun(FileSystem& files, const std::string& recordPath)
{
    UndoPlan plan = PlanUndo(files, recordPath);
    if (plan.kind != UndoPlan::Kind::Ready)
        return plan;
    for (std::size_t i = 0; i < plan.items.size(); ++i) {
        // A reference, so a failed step overwrites the planned action and the returned plan tells
        // what really happened.
        UndoItem& item = plan.items[i];
        const RecordEntry& entry = plan.record.entries[i];
        if (item.action == UndoAction::Restored) {
            if (IoStatus restored = Restore(files, entry); !restored)
                item = {UndoAction::Kept, entry.path, restored.reason};
        } else if (item.action == UndoAction::Removed) {
            // The outcome is judged by whether the file is still there, so one that vanished after
            // planning also counts as Removed.
            files.deleteFile(entry.output);
            if (files.fileExists(entry.output))
                item = {UndoAction::Kept, entry.output, "it could not be deleted"};
        }
    }
    // Set even when some items were kept: once the record is stored, a further undo of it answers
    // AlreadyUndone.
    plan.record.undone = true;
    WriteRunRecord(files, recordPath, plan.record);
    return plan;
}

std::string UndoRefusalText(const UndoPlan& plan)
{
    switch (plan.kind) {
    case UndoPlan::Kind::Ready: return {};
    case UndoPlan::Kind::Unreadable: return "The run record cannot be read: " + plan.reason;
    case UndoPlan::Kind::AlreadyUndone: return "This run has already been undone; nothing was changed.";
    case UndoPlan::Kind::NoBackups:
        return "This run wrote over the original files without backups, so it cannot be undone.";
    }
    return {};
}

std::string UndoSummaryText(const std::vector<UndoItem>& items)
{
    std::size_t restored = 0, removed = 0, kept = 0;
    // The conditional picks one of the three counters and increments it: two Restored and one Kept
    // give 2, 0, 1.
    for (const UndoItem& item : items)
        (item.action == UndoAction::Restored ? restored : item.action == UndoAction::Removed ? removed : kept)++;
    return "Undo done. Restored: " + std::to_string(restored) + ", Removed: " + std::to_string(removed) +
           ", Kept: " + std::to_string(kept);
}

bool UndoKeptAny(const std::vector<UndoItem>& items)
{
    for (const UndoItem& item : items)
        if (item.action == UndoAction::Kept && !item.alreadyAsBefore)
            return true;
    return false;
}
