#pragma once

#include "core/edit_task.h"
#include "core/line_walk.h"

#include <optional>

// A recipe's steps each walk the whole buffer in turn, in memory, each seeing the text the
// one before made: a file is read once and saved once, whatever the number of steps. Only
// an edit of one step can be saved while it is walked.

// The one edit a task makes, with its compiled finds: the task itself when it is no recipe,
// or a recipe's only enabled step; none for a recipe of several (or no) enabled steps.
struct OneEdit {
    const EditTask* edit;
    const CompiledTaskFinds* finds;
};
std::optional<OneEdit> OneEditOf(const EditTask& task, const CompiledTaskFinds* compiled);

// Walks the enabled steps of recipe over buffer in order, each to its end. compiled, when
// given, is CompileTaskFinds(recipe). It ends at the first step that fails (the buffer is then
// partly edited and must not be saved), and between steps once a stop is requested.
WalkOutcome WalkRecipe(LineBuffer& buffer, const EditTask& recipe, WalkHost& host,
                       const CompiledTaskFinds* compiled = nullptr, const GateSettings& gate = {});
