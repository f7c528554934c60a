#pragma once

#include "platform/file_system.h"
#include "run/run_record.h"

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
};

struct UndoPlan {
    enum class Kind {
        Ready,
        Unreadable,      // the record cannot be read: reason
        AlreadyUndone,   // nothing is done again
        NoBackups,       // the run wrote over originals without backups
    } kind = Kind::Ready;
    std::string reason;
    RunRecord record;
    std::vector<UndoItem> items;  // for Ready, in the record's order
};

// What undoing the run of a record would do, without doing it.
UndoPlan PlanUndo(FileSystem& files, const std::string& recordPath);
// Undoes it: puts back each file whose content is still what the run wrote (content and
// permissions, from its backup), deletes each result it made that is unchanged since,
// leaves every other file and says why; then marks the record undone. Items that could
// not be done turn into Kept with the system's reason.
UndoPlan UndoRun(FileSystem& files, const std::string& recordPath);

// The plain sentence for a plan that does nothing.
std::string UndoRefusalText(const UndoPlan& plan);
// "Undo done. Restored: 2, Removed: 0, Kept: 1".
std::string UndoSummaryText(const std::vector<UndoItem>& items);
// Whether any file was kept for a reason other than being as before already.
bool UndoKeptAny(const std::vector<UndoItem>& items);
