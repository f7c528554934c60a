#pragma once

#include "core/edit_task.h"
#include "run/messages.h"

#include <string>
#include <vector>

// The checks of the task's page, in the order they are shown; empty when it may run.
std::vector<Refusal> ValidateEditTask(const EditTask& task);

// ValidateEditTask's refusals, a bad pattern's with its box, position and reason.
std::vector<RefusalNotice> RefusalNoticesOf(const EditTask& task);
// The text of the task's InvalidPattern refusal; empty when every pattern compiles.
std::string PatternRefusalText(const EditTask& task);

// The folder boxes as a run reads them: trimmed at both ends.
SaveSettings TrimmedFolders(SaveSettings save);

// Removes every character from U+0000 to U+0020 at both ends.
std::string TrimControls(const std::string& text);
