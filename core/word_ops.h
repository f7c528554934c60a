#pragma once

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/line_walk.h"

// One step of the walk for the "replace Word" page, at state.index.
void ApplyWordTask(LineBuffer& buffer, const EditTask& task, WalkState& state);
