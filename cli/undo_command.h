#pragma once

#include "platform/file_system.h"
#include "records/run_undo.h"

#include <iosfwd>
#include <string>

// --undo RECORD|last: undoes a run from its record and prints what became of each
// file and a summary. Answers the exit code: 0 done, 1 a file kept or nothing to undo.
int UndoCommand(const UndoAccess& access, const std::string& record, const std::string& runsFolder, std::ostream& out,
                std::ostream& err);
// The same over the system's files.
int UndoCommand(FileSystem& files, const std::string& record, const std::string& runsFolder, std::ostream& out,
                std::ostream& err);
