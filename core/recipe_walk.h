#pragma once

#include "core/edit_task.h"
#include "core/line_walk.h"

#include <cstddef>
#include <optional>
#include <vector>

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

// The replacements of each step of a recipe, in the order of its steps; none for a step
// switched off.
using StepReplacements = std::vector<std::optional<std::size_t>>;

// A recipe's walk: the whole of it, and what each step replaced.
struct RecipeOutcome : WalkOutcome {
    StepReplacements steps;
};

// The counts of a recipe walked as its one enabled step, which replaced replacements;
// none for a task that is no recipe.
StepReplacements OneStepReplacements(const EditTask& task, std::size_t replacements);

// Walks the enabled steps of recipe over buffer in order, each to its end. compiled, when
// given, is CompileTaskFinds(recipe). It ends at the first step that fails (the buffer is then
// partly edited and must not be saved), and between steps once a stop is requested.
// places, when given, learns where each step replaced, by the step's index in the list.
RecipeOutcome WalkRecipe(LineBuffer& buffer, const EditTask& recipe, WalkHost& host,
                       const CompiledTaskFinds* compiled = nullptr, const GateSettings& gate = {},
                       ReplacementPlaces* places = nullptr);

// The index in recipe's list of the step edit is, or 0 when it is no step of it.
std::size_t StepIndexOf(const EditTask& recipe, const EditTask* edit);
