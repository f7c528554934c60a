#pragma once

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/task_finds.h"
#include "core/walk_state.h"

#include <string>

struct WalkOutcome {
    bool changed = false;
    // Why the walk could not finish (a match past the engine's limits); the buffer is
    // then partly edited and must not be saved.
    std::string failure;
    bool failed() const { return !failure.empty(); }
};

// Visits the buffer's lines from the top, calling the step of the task's page at
// each index. compiled holds the run's compiled find texts; without it they are
// compiled here.
WalkOutcome WalkDocument(LineBuffer& buffer, const EditTask& task, WalkHost& host,
                         const CompiledTaskFinds* compiled = nullptr);

// The same walk, answering whether the document was changed; a failed walk counts
// as unchanged.
bool LineWalk(LineBuffer& buffer, const EditTask& task, WalkHost& host);
