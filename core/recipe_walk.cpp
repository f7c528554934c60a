#include "core/recipe_walk.h"

#include "core/replacement_places.h"

#include <string>

std::optional<OneEdit> OneEditOf(const EditTask& task, const CompiledTaskFinds* compiled)
{
    if (!IsRecipe(task))
        return OneEdit{&task, compiled};
    const std::vector<const EditTask*> edits = EditsOf(task);
    if (edits.size() != 1)
        return std::nullopt;
    const bool compiledSteps = compiled != nullptr && compiled->steps.size() == 1;
    return OneEdit{edits.front(), compiledSteps ? &compiled->steps.front() : nullptr};
}

StepReplacements OneStepReplacements(const EditTask& task, std::size_t replacements)
{
    StepReplacements steps;
    for (const RecipeStep& step : task.Steps)
        steps.push_back(step.Enabled ? std::optional<std::size_t>(replacements) : std::nullopt);
    return steps;
}

RecipeOutcome WalkRecipe(LineBuffer& buffer, const EditTask& recipe, WalkHost& host, const CompiledTaskFinds* compiled,
                         const GateSettings& gate, ReplacementPlaces* places)
{
    const bool compiledSteps = compiled != nullptr && compiled->steps.size() == EditsOf(recipe).size();
    RecipeOutcome recipeOutcome;
    // A step a stop kept from walking replaced nothing.
    recipeOutcome.steps = OneStepReplacements(recipe, 0);
    std::size_t walked = 0;
    for (std::size_t i = 0; i < recipe.Steps.size() && !host.StopRequested(); ++i) {
        if (!recipe.Steps[i].Enabled)
            continue;
        const CompiledTaskFinds* finds = compiledSteps ? &compiled->steps[walked] : nullptr;
        ++walked;
        if (places)
            places->beginWalk(i);
        const WalkOutcome step = WalkDocument(buffer, recipe.Steps[i].edit, host, finds, gate, places);
        if (step.failed()) {
            // Named by its place in the list, as the task file and the window show it.
            recipeOutcome.changed = false;
            recipeOutcome.failure = "step " + std::to_string(i + 1) + ": " + step.failure;
            return recipeOutcome;
        }
        recipeOutcome.changed = recipeOutcome.changed || step.changed;
        recipeOutcome.replacements += step.replacements;
        recipeOutcome.steps[i] = step.replacements;
    }
    return recipeOutcome;
}

std::size_t StepIndexOf(const EditTask& recipe, const EditTask* edit)
{
    for (std::size_t i = 0; i < recipe.Steps.size(); ++i)
        if (&recipe.Steps[i].edit == edit)
            return i;
    return 0;
}
