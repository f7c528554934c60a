#pragma once

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/walk_state.h"

// Visits the buffer's lines from the top, calling the step of the task's page
// at each index; answers whether the document was changed.
bool LineWalk(LineBuffer& buffer, const EditTask& task, WalkHost& host);
