#pragma once

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/line_walk.h"

// One step of the walk for the "Insert" page, at state.index.
void ApplyInsertTask(LineBuffer& buffer, const EditTask& task, WalkState& state);
