#pragma once

#include <cstddef>
#include <vector>

// Replacements made on one line of a walk's result by one step of its task (the index of the
// step in a recipe's list, 0 for an edit that is no recipe).
struct PlacedReplacements {
    std::size_t line = 0;
    std::size_t step = 0;
    std::size_t count = 0;
    bool operator==(const PlacedReplacements&) const = default;
};

// Where a walk made its replacements, line by line of the text it leaves, so that a review
// can tell what each changed stretch of lines holds. Only changed lines are kept. A step is
// placed on the line it ran at, also when it joined, split or removed lines; the places of
// an earlier step of a recipe move with the lines the later steps add or remove.
class ReplacementPlaces {
public:
    // The walk of the recipe's step-th step begins (each walk begins with the lines the last left).
    void beginWalk(std::size_t step);
    // A step of the current walk ran at line at (of the buffer as it is now), made count
    // replacements and left linesAdded more lines (fewer when negative).
    void stepped(std::size_t at, std::size_t count, std::ptrdiff_t linesAdded);
    // Every place, in the lines of the text the last walk left, by line and then step.
    std::vector<PlacedReplacements> take();

private:
    // Moves the places of the walks before the current one through its added and removed lines.
    void endWalk();

    struct LineShift {
        std::size_t at = 0;  // in the lines the walk began with
        std::ptrdiff_t added = 0;
    };
    std::vector<PlacedReplacements> earlier_, current_;
    std::vector<LineShift> shifts_;
    std::ptrdiff_t shifted_ = 0;  // lines the current walk added so far
    std::size_t step_ = 0;
};
