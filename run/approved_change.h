#pragma once

#include "core/recipe_walk.h"

#include <cstddef>
#include <string>

// What a review approved of a file with some of its changes skipped: the bytes to write in
// place of a walk's, and the replacements of the changes taken, as the run then reports them.
struct ApprovedChange {
    std::string bytes;
    std::size_t replacements = 0;
    StepReplacements stepReplacements;  // a recipe's, step by step; none for a step switched off
};
