#include "core/replacement_places.h"

#include <algorithm>

void ReplacementPlaces::beginWalk(std::size_t step)
{
    endWalk();
    step_ = step;
}

void ReplacementPlaces::stepped(std::size_t at, std::size_t count, std::ptrdiff_t linesAdded)
{
    if (count > 0) {
        if (!current_.empty() && current_.back().line == at)
            current_.back().count += count;
        else
            current_.push_back({at, step_, count});
    }
    if (linesAdded == 0)
        return;
    shifts_.push_back({static_cast<std::size_t>(std::max<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(at) - shifted_, 0)),
                       linesAdded});
    shifted_ += linesAdded;
}

void ReplacementPlaces::endWalk()
{
    // Both lists run down the lines: one pass moves every earlier place. A line a step
    // removed takes its places to the line the step ran at.
    std::size_t next = 0;
    std::ptrdiff_t added = 0;
    std::ptrdiff_t floor = 0;
    std::sort(earlier_.begin(), earlier_.end(),
              [](const PlacedReplacements& a, const PlacedReplacements& b) { return a.line < b.line; });
    for (PlacedReplacements& place : earlier_) {
        while (next < shifts_.size() && shifts_[next].at < place.line) {
            floor = static_cast<std::ptrdiff_t>(shifts_[next].at) + added;
            added += shifts_[next].added;
            ++next;
        }
        const std::ptrdiff_t moved = std::max(static_cast<std::ptrdiff_t>(place.line) + added, floor);
        place.line = static_cast<std::size_t>(std::max<std::ptrdiff_t>(moved, 0));
    }
    earlier_.insert(earlier_.end(), current_.begin(), current_.end());
    current_.clear();
    shifts_.clear();
    shifted_ = 0;
}

std::vector<PlacedReplacements> ReplacementPlaces::take()
{
    endWalk();
    std::sort(earlier_.begin(), earlier_.end(), [](const PlacedReplacements& a, const PlacedReplacements& b) {
        return a.line != b.line ? a.line < b.line : a.step < b.step;
    });
    return std::move(earlier_);
}
