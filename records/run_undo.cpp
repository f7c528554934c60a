#include "records/run_undo.h"

#include "platform/file_permissions.h"
#include "records/content_hash.h"
#include "records/entry_shape.h"

#include <limits>

namespace {

constexpr const char* kChangedSinceReason = "it was changed after the run";
constexpr const char* kGoneReason = "it no longer exists";
constexpr const char* kAsBeforeReason = "it is as it was before the run";
constexpr const char* kReplacedReason = "it replaced a file that stood there before the run";
constexpr const char* kBadBackupReason = "its backup is missing or no longer holds the original";
constexpr const char* kDamagedLineReason =
    "a line of this journal fails its checksum or is no entry; nothing of it was undone";

bool OverOriginalWithoutBackup(const RecordEntry& entry) { return entry.output == entry.path && entry.backup.empty(); }

PieceLimits CopyLimits(const UndoAccess& access)
{
    return {access.pieceBytes, std::numeric_limits<std::uint64_t>::max()};
}

// The file's hash of the kind the record holds, read a piece at a time.
IoStatus HashOf(const UndoAccess& access, ContentHashKind kind, const std::string& path, std::string& hex)
{
    ContentHash hash(kind);
    if (IoStatus read = access.reader.read(path, CopyLimits(access), [&hash](std::string_view piece) { hash.add(piece); });
        !read)
        return read;
    hex = hash.hex();
    return {};
}

bool HoldsDigest(const UndoAccess& access, ContentHashKind kind, const std::string& path, const std::string& digest)
{
    std::string hex;
    return HashOf(access, kind, path, hex) && hex == digest;
}

// The action for one entry, judged by the file's content now.
UndoItem Judge(const UndoAccess& access, const RecordEntry& entry)
{
    UndoItem item;
    item.path = entry.output;
    if (!access.files.fileExists(entry.output)) {
        item.reason = kGoneReason;
        return item;
    }
    std::string now;
    if (IoStatus read = HashOf(access, entry.hash, entry.output, now); !read) {
        item.reason = read.reason;
        return item;
    }
    if (now != entry.after) {
        item.alreadyAsBefore = now == entry.before && entry.output == entry.path;
        item.reason = item.alreadyAsBefore ? kAsBeforeReason : kChangedSinceReason;
        return item;
    }
    if (entry.output != entry.path) {
        if (entry.replacedExisting) {
            item.reason = kReplacedReason;
            return item;
        }
        item.action = UndoAction::Removed;
        return item;
    }
    if (!HoldsDigest(access, entry.hash, entry.backup, entry.before)) {
        item.reason = kBadBackupReason;
        return item;
    }
    item.action = UndoAction::Restored;
    return item;
}

// Puts the original back through any link at its path, so links and the file's owner stay.
// The backup is copied a piece at a time and hashed as it goes.
IoStatus Restore(const UndoAccess& access, const RecordEntry& entry)
{
    ReplaceGuard guard;
    guard.throughLink = true;
    guard.unchangedSince = access.files.stampOf(entry.path);
    // Checked again just before the write: a file changed since the plan is kept.
    if (!HoldsDigest(access, entry.hash, entry.path, entry.after))
        return IoStatus::Failed(kChangedSinceReason);
    const ContentWriter copyBackup = [&](const ByteSink& sink) {
        ContentHash hash(entry.hash);
        const IoStatus read = access.reader.read(entry.backup, CopyLimits(access), [&](std::string_view piece) {
            hash.add(piece);
            sink(piece);
        });
        if (!read)
            return read;
        if (hash.hex() != entry.before)
            return IoStatus::Failed(kBadBackupReason);
        return IoStatus{};
    };
    if (IoStatus written = access.files.replaceFileGuarded(entry.path, copyBackup, guard); !written)
        return written;
    if (entry.permissions)
        SetPermissionBits(entry.path, *entry.permissions);
    else
        CopyPermissions(entry.backup, entry.path);
    return {};
}

IoStatus RemoveResult(const UndoAccess& access, const RecordEntry& entry)
{
    if (!HoldsDigest(access, entry.hash, entry.output, entry.after))
        return IoStatus::Failed(kChangedSinceReason);
    access.files.deleteFile(entry.output);
    if (access.files.fileExists(entry.output))
        return IoStatus::Failed("it could not be deleted");
    return {};
}

bool Undid(const UndoItem& item) { return item.action != UndoAction::Kept || item.alreadyAsBefore; }

bool AllUndone(const RunRecord& record)
{
    for (const RecordEntry& entry : record.entries)
        if (!entry.undone)
            return false;
    return true;
}

}  // namespace

UndoPlan PlanUndo(const UndoAccess& access, const std::string& recordPath)
{
    UndoPlan plan;
    RecordRead read = ReadRecordFile(access.files, access.reader, recordPath, access.recordLimits);
    plan.reason = read.reason;
    if (read.kind != RecordRead::Kind::Read) {
        plan.kind = read.kind == RecordRead::Kind::Damaged ? UndoPlan::Kind::Damaged : UndoPlan::Kind::Unreadable;
        return plan;
    }
    plan.record = std::move(read.record);
    if ((plan.record.undone || AllUndone(plan.record)) && plan.record.damaged.empty()) {
        plan.kind = UndoPlan::Kind::AlreadyUndone;
        return plan;
    }
    for (const RecordEntry& entry : plan.record.entries)
        if (OverOriginalWithoutBackup(entry)) {
            plan.kind = UndoPlan::Kind::NoBackups;
            return plan;
        }
    // A record without checksums was written before records had them; its entries are
    // taken on what they say, held to what a run makes, so that the runs it records can
    // still be undone.
    const std::vector<std::optional<std::string>> faults = RecordShapeFaults(plan.record.entries);
    for (std::size_t i = 0; i < plan.record.entries.size(); ++i) {
        const RecordEntry& entry = plan.record.entries[i];
        if (entry.undone)
            continue;
        UndoItem item;
        if (faults[i])
            item = {UndoAction::Kept, entry.path, "its record entry is not one a run makes (" + *faults[i] +
                                                      "); nothing of it was undone"};
        else
            item = Judge(access, entry);
        item.entry = i;
        plan.items.push_back(std::move(item));
    }
    for (std::size_t i = 0; i < plan.record.damaged.size(); ++i)
        plan.items.push_back({UndoAction::Kept, JournalPathOf(recordPath), kDamagedLineReason});
    return plan;
}

UndoPlan UndoRun(const UndoAccess& access, const std::string& recordPath)
{
    UndoPlan plan = PlanUndo(access, recordPath);
    if (plan.kind != UndoPlan::Kind::Ready)
        return plan;
    bool marked = false;
    for (UndoItem& item : plan.items) {
        if (item.entry == UndoItem::kNoEntry)
            continue;
        RecordEntry& entry = plan.record.entries[item.entry];
        if (item.action == UndoAction::Restored) {
            if (IoStatus restored = Restore(access, entry); !restored)
                item = {UndoAction::Kept, entry.path, restored.reason, false, item.entry};
        } else if (item.action == UndoAction::Removed) {
            if (IoStatus removed = RemoveResult(access, entry); !removed)
                item = {UndoAction::Kept, entry.output, removed.reason, false, item.entry};
        }
        if (Undid(item)) {
            entry.undone = true;
            marked = true;
        }
    }
    if (marked) {
        plan.record.undone = AllUndone(plan.record);
        if (IoStatus written = WriteRunRecord(access.files, recordPath, plan.record); !written)
            plan.markFailure = written.reason;
    }
    return plan;
}

UndoPlan PlanUndo(FileSystem& files, const std::string& recordPath)
{
    LocalPieceReader reader;
    return PlanUndo(UndoAccess{files, reader}, recordPath);
}

UndoPlan UndoRun(FileSystem& files, const std::string& recordPath)
{
    LocalPieceReader reader;
    return UndoRun(UndoAccess{files, reader}, recordPath);
}

std::string UndoRefusalText(const UndoPlan& plan)
{
    switch (plan.kind) {
    case UndoPlan::Kind::Ready: return {};
    case UndoPlan::Kind::Unreadable: return "The run record cannot be read: " + plan.reason;
    case UndoPlan::Kind::Damaged:
        return "The run record is damaged (its checksum does not match), so nothing of it is undone; nothing was changed.";
    case UndoPlan::Kind::AlreadyUndone: return "This run has already been undone; nothing was changed.";
    case UndoPlan::Kind::NoBackups:
        return "This run wrote over the original files without backups, so it cannot be undone.";
    }
    return {};
}

std::string UndoSummaryText(const std::vector<UndoItem>& items)
{
    std::size_t restored = 0, removed = 0, kept = 0;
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
