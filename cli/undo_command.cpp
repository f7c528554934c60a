#include "cli/undo_command.h"

#include "platform/printable_text.h"

#include <ostream>

int UndoCommand(const UndoAccess& access, const std::string& record, const std::string& runsFolder, std::ostream& out,
                std::ostream& err)
{
    std::string recordPath = record;
    if (record == "last") {
        const std::optional<std::string> newest =
            runsFolder.empty() ? std::nullopt : NewestRunRecord(access.files, runsFolder);
        if (!newest) {
            err << "There is no run record to undo.\n";
            return 1;
        }
        recordPath = *newest;
    }
    const UndoPlan done = UndoRun(access, recordPath);
    if (done.kind != UndoPlan::Kind::Ready) {
        err << UndoRefusalText(done) << '\n';
        return 1;
    }
    // One item is one line, whatever its path holds.
    for (const UndoItem& item : done.items) {
        out << UndoActionText(item.action) << '\t' << EscapeControls(item.path) << '\n';
        if (item.action == UndoAction::Kept)
            err << EscapeControls(item.path) << ": " << item.reason << '\n';
    }
    out << UndoSummaryText(done.items) << '\n';
    if (!done.markFailure.empty()) {
        err << "The run record could not be marked for what was undone: " << done.markFailure << '\n';
        return 1;
    }
    return UndoKeptAny(done.items) ? 1 : 0;
}

int UndoCommand(FileSystem& files, const std::string& record, const std::string& runsFolder, std::ostream& out,
                std::ostream& err)
{
    LocalPieceReader reader;
    return UndoCommand(UndoAccess{files, reader}, record, runsFolder, out, err);
}
