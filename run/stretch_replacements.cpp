#include "run/stretch_replacements.h"

#include <algorithm>

std::size_t StretchHolding(const std::vector<ChangeBlock>& blocks, std::size_t line)
{
    const auto after = std::upper_bound(blocks.begin(), blocks.end(), line,
                                        [](std::size_t at, const ChangeBlock& block) { return at < block.afterStart; });
    return after == blocks.begin() ? 0 : static_cast<std::size_t>(after - blocks.begin()) - 1;
}

std::vector<StretchReplacements> ReplacementsPerStretch(const std::vector<ChangeBlock>& blocks,
                                                        const std::vector<PlacedReplacements>& places,
                                                        std::size_t recipeSteps)
{
    std::vector<StretchReplacements> stretches(blocks.size(), {0, std::vector<std::size_t>(recipeSteps, 0)});
    if (blocks.empty())
        return stretches;
    for (const PlacedReplacements& place : places) {
        StretchReplacements& stretch = stretches[StretchHolding(blocks, place.line)];
        stretch.total += place.count;
        if (place.step < recipeSteps)
            stretch.steps[place.step] += place.count;
    }
    return stretches;
}

AcceptedCounts AcceptedReplacements(const EditTask& task, const std::vector<StretchReplacements>& stretches,
                                    const std::vector<bool>& accepted)
{
    AcceptedCounts counts;
    counts.steps = OneStepReplacements(task, 0);
    for (std::size_t i = 0; i < stretches.size() && i < accepted.size(); ++i) {
        if (!accepted[i])
            continue;
        counts.replacements += stretches[i].total;
        for (std::size_t step = 0; step < counts.steps.size() && step < stretches[i].steps.size(); ++step)
            if (counts.steps[step])
                *counts.steps[step] += stretches[i].steps[step];
    }
    return counts;
}
