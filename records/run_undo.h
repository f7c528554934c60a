#pragma once

#include "platform/file_system.h"
#include "platform/piece_reader.h"
#include "records/run_record.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class UndoAction { Restored, Removed, Kept };
constexpr std::string_view UndoActionText(UndoAction action)
{
    switch (action) {
    case UndoAction::Restored: return "Restored";
    case UndoAction::Removed: return "Removed";
    case UndoAction::Kept: return "Kept";
    }
    return "Kept";
}

// What undo does, or did, to one file of the run.
struct UndoItem {
    UndoAction action = UndoAction::Kept;
    std::string path;    // the file put back, the result removed, or the file left alone
    std::string reason;  // why a file is kept
    // Kept only because it already is as before the run (a killed run noted it, then stopped).
    bool alreadyAsBefore = false;
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
    std::size_t entry = kNoEntry;  // its entry in the plan's record; none for a damaged journal line
};

struct UndoPlan {
    enum class Kind {
        Ready,
        Unreadable,      // the record cannot be read: reason
        Damaged,         // the record fails its checksum: nothing of it is acted on
        AlreadyUndone,   // nothing is done again
        NoBackups,       // the run wrote over originals without backups
    } kind = Kind::Ready;
    std::string reason;
    RunRecord record;
    std::vector<UndoItem> items;  // for Ready, in the record's order: the files not undone yet
    // Set when the record could not be marked for what was undone; a later undo finds those
    // files as they were before the run and leaves them.
    std::string markFailure;
};

// The memory one file's copy or hash holds, whatever the file's size.
inline constexpr std::size_t kUndoPieceBytes = std::size_t(1) << 20;

// What undo works through: the file system for writes, and reads in pieces, so that neither
// a big file nor something that is no file can take the memory or hang.
struct UndoAccess {
    FileSystem& files;
    PieceReader& reader;
    PieceLimits recordLimits = kRecordReadLimits;
    std::size_t pieceBytes = kUndoPieceBytes;
};

// What undoing the run of a record would do, without doing it. Entries that fail their
// checksum, or that no run makes, are kept and named; nothing of them is acted on.
UndoPlan PlanUndo(const UndoAccess& access, const std::string& recordPath);
// Undoes it: puts back each file whose content is still what the run wrote (content and
// permissions, from its backup), deletes each result it made that is unchanged since,
// leaves every other file and says why; then marks in the record each file it undid, so
// that an undo that failed in part can be run again and does the rest. Items that could
// not be done turn into Kept with the system's reason.
UndoPlan UndoRun(const UndoAccess& access, const std::string& recordPath);
// The same, reading the system's files.
UndoPlan PlanUndo(FileSystem& files, const std::string& recordPath);
UndoPlan UndoRun(FileSystem& files, const std::string& recordPath);

// The plain sentence for a plan that does nothing.
std::string UndoRefusalText(const UndoPlan& plan);
// "Undo done. Restored: 2, Removed: 0, Kept: 1".
std::string UndoSummaryText(const std::vector<UndoItem>& items);
// Whether any file was kept for a reason other than being as before already.
bool UndoKeptAny(const std::vector<UndoItem>& items);
