#pragma once

#include "core/edit_task.h"
#include "core/recipe_walk.h"
#include "core/replacement_places.h"
#include "diff/line_diff.h"

#include <cstddef>
#include <vector>

// The stretch (an index into blocks, which are not empty) that holds a line of the new text:
// the one whose new lines hold it or that removed lines just there, else the nearest one
// before it (the first when none is before). A place the diff lined up elsewhere than the
// walk changed it still goes to one stretch, so the stretches' counts add up to the file's.
std::size_t StretchHolding(const std::vector<ChangeBlock>& blocks, std::size_t line);

// What one changed stretch holds of a file's replacements: in all, and by step of a recipe's
// list (empty for an edit that is no recipe).
struct StretchReplacements {
    std::size_t total = 0;
    std::vector<std::size_t> steps;
    bool operator==(const StretchReplacements&) const = default;
};
std::vector<StretchReplacements> ReplacementsPerStretch(const std::vector<ChangeBlock>& blocks,
                                                        const std::vector<PlacedReplacements>& places,
                                                        std::size_t recipeSteps);

// The replacements of the accepted stretches (accepted[i] for stretches[i]), as a run reports
// a row of task: in all, and for a recipe each step's, none for a step switched off.
struct AcceptedCounts {
    std::size_t replacements = 0;
    StepReplacements steps;
};
AcceptedCounts AcceptedReplacements(const EditTask& task, const std::vector<StretchReplacements>& stretches,
                                    const std::vector<bool>& accepted);
