#pragma once

#include "core/edit_task.h"
#include "run/messages.h"

#include <string>
#include <vector>

// The checks of the task's page, in the order they are shown; empty when it may run.
std::vector<Refusal> ValidateEditTask(const EditTask& task);

// The whole text of the InvalidPattern refusal for task: the box as the window names
// it, the position in its text and the engine's reason; empty when every pattern compiles.
std::string PatternRefusalText(const EditTask& task);

// The folder boxes as a run reads them: trimmed at both ends.
SaveSettings TrimmedFolders(SaveSettings save);

// Removes every character from U+0000 to U+0020 at both ends.
std::string TrimControls(const std::string& text);
