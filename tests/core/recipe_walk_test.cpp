#include "walk_test_support.h"

#include "core/recipe_walk.h"
#include "core/task_finds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

EditTask Recipe(const std::vector<EditTask>& edits, const std::vector<bool>& enabled = {})
{
    EditTask recipe;
    for (std::size_t i = 0; i < edits.size(); ++i)
        recipe.Steps.push_back({edits[i], enabled.empty() || enabled[i]});
    return recipe;
}

EditTask Words(std::u16string oldWord, std::u16string newWord)
{
    WordSettings word;
    word.OldWord1 = std::move(oldWord);
    word.NewWord1 = std::move(newWord);
    return PageTask(word);
}

EditTask Texts(std::vector<std::u16string> oldText, std::vector<std::u16string> newText)
{
    TextSettings text;
    text.OldText = std::move(oldText);
    text.NewText = std::move(newText);
    text.NewText.shrink_to_fit();
    return PageTask(text);
}

EditTask SqueezeEmptyLines()
{
    LineSettings line;
    line.LineMode = LineMode::LineModeNone;
    line.SqueezeEmptyLines = true;
    return PageTask(line);
}

EditTask InsertAtBottom(std::u16string text)
{
    InsertSettings insert;
    insert.InsertMode = InsertMode::InsertAtPosition;
    insert.InsertFrom = InsertFrom::FileBottom;
    insert.InsertText = {std::move(text)};
    return PageTask(insert);
}

struct Walked {
    Lines lines;
    bool endsWithBreak;
    bool changed;
    bool operator==(const Walked&) const = default;
};

// What the enabled edits make walked one after another, each over the last one's lines.
Walked InTurn(const Lines& before, const std::vector<EditTask>& edits, const std::vector<bool>& enabled)
{
    Walked walked{before, true, false};
    for (std::size_t i = 0; i < edits.size(); ++i) {
        if (!enabled.empty() && !enabled[i])
            continue;
        LineBuffer buffer(walked.lines, walked.endsWithBreak);
        NeverStopHost host;
        const WalkOutcome outcome = WalkDocument(buffer, edits[i], host);
        EXPECT_FALSE(outcome.failed()) << outcome.failure;
        walked = {buffer.lines(), buffer.EndsWithBreak(), walked.changed || outcome.changed};
    }
    return walked;
}

Walked AsRecipe(const Lines& before, const EditTask& recipe, bool compiled)
{
    LineBuffer buffer(before, true);
    NeverStopHost host;
    auto finds = CompileTaskFinds(recipe);
    const auto* compiledFinds = compiled ? std::get_if<CompiledTaskFinds>(&finds) : nullptr;
    const WalkOutcome outcome = WalkDocument(buffer, recipe, host, compiledFinds);
    EXPECT_FALSE(outcome.failed()) << outcome.failure;
    return {buffer.lines(), buffer.EndsWithBreak(), outcome.changed};
}

TEST(RecipeWalk, EachStepSeesTheTextThePreviousMade)
{
    const Lines before = {u"cat one", u"", u"", u"cat cat", u"dog"};
    struct Case {
        const char* name;
        std::vector<EditTask> edits;
        std::vector<bool> enabled;
        Lines after;
    };
    const std::vector<Case> cases = {
        {"a word, then the word it made", {Words(u"cat", u"dog"), Words(u"dog", u"wolf")}, {},
         {u"wolf one", u"", u"", u"wolf wolf", u"wolf"}},
        {"the same in the other order", {Words(u"dog", u"wolf"), Words(u"cat", u"dog")}, {},
         {u"dog one", u"", u"", u"dog dog", u"wolf"}},
        {"lines split, squeezed, then added to",
         {Texts({u"cat one"}, {u"x", u"", u""}), SqueezeEmptyLines(), InsertAtBottom(u"end")}, {},
         {u"x", u"", u"cat cat", u"dog", u"end"}},
        {"a step switched off", {Words(u"cat", u"dog"), InsertAtBottom(u"end"), Words(u"dog", u"wolf")},
         {true, false, true}, {u"wolf one", u"", u"", u"wolf wolf", u"wolf"}},
        {"every step off", {Words(u"cat", u"dog")}, {false}, before},
        {"a later step that finds nothing", {Words(u"cat", u"dog"), Words(u"emu", u"yak")}, {},
         {u"dog one", u"", u"", u"dog dog", u"dog"}},
    };
    for (const Case& c : cases) {
        const EditTask recipe = Recipe(c.edits, c.enabled);
        const Walked expected = InTurn(before, c.edits, c.enabled);
        EXPECT_EQ(expected.lines, c.after) << c.name;
        EXPECT_EQ(AsRecipe(before, recipe, false), expected) << c.name;
        EXPECT_EQ(AsRecipe(before, recipe, true), expected) << c.name;
    }
}

// Each step counts what its own walk would over the text the step before it made; a step
// switched off counts none, and a recipe of one enabled step gives that step the count.
TEST(RecipeWalk, EachStepCountsWhatItsWalkInTurnCounts)
{
    const Lines before = {u"cat one", u"", u"", u"cat cat dog", u"dog"};
    const std::vector<EditTask> edits = {Words(u"cat", u"dog"), InsertAtBottom(u"end"), Words(u"dog", u"wolf"),
                                         SqueezeEmptyLines(), Words(u"emu", u"yak")};
    const std::vector<bool> enabled = {true, false, true, true, true};
    StepReplacements expected;
    std::size_t total = 0;
    LineBuffer inTurn(before, true);
    for (std::size_t i = 0; i < edits.size(); ++i) {
        NeverStopHost host;
        if (!enabled[i]) {
            expected.push_back(std::nullopt);
            continue;
        }
        expected.push_back(WalkDocument(inTurn, edits[i], host).replacements);
        total += *expected.back();
    }
    EXPECT_EQ(expected, (StepReplacements{3, std::nullopt, 5, 1, 0}));
    LineBuffer buffer(before, true);
    NeverStopHost host;
    const RecipeOutcome walked = WalkRecipe(buffer, Recipe(edits, enabled), host);
    EXPECT_EQ(walked.steps, expected);
    EXPECT_EQ(walked.replacements, total);
    EXPECT_EQ(OneStepReplacements(Recipe(edits, {false, true, false, false, false}), 7),
              (StepReplacements{std::nullopt, 7, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_TRUE(OneStepReplacements(Words(u"a", u"b"), 7).empty());
}

TEST(RecipeWalk, OnlyARecipeOfOneEnabledStepIsOneEdit)
{
    const EditTask single = Words(u"cat", u"dog");
    ASSERT_TRUE(OneEditOf(single, nullptr));
    EXPECT_EQ(OneEditOf(single, nullptr)->edit, &single);

    const EditTask recipe = Recipe({Words(u"a", u"b"), Words(u"cat", u"dog"), Words(u"c", u"d")}, {false, true, false});
    auto finds = CompileTaskFinds(recipe);
    const auto& compiled = std::get<CompiledTaskFinds>(finds);
    ASSERT_EQ(compiled.steps.size(), 1u);
    const std::optional<OneEdit> one = OneEditOf(recipe, &compiled);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->edit, &recipe.Steps[1].edit);
    EXPECT_EQ(one->finds, &compiled.steps[0]);

    EXPECT_FALSE(OneEditOf(Recipe({Words(u"a", u"b"), Words(u"c", u"d")}), nullptr));
    EXPECT_FALSE(OneEditOf(Recipe({Words(u"a", u"b")}, {false}), nullptr));
    EXPECT_FALSE(HasEdit(Recipe({Words(u"a", u"b")}, {false})));
    EXPECT_TRUE(HasEdit(Recipe({EditTask{}, Words(u"a", u"b")})));
    EXPECT_FALSE(HasEdit(EditTask{}));
}

#ifndef QUENBROOK_NO_PCRE2
TEST(RecipeWalk, AFailedStepIsNamedByItsPlaceAndFailsTheWalk)
{
    EditTask runaway = Words(u"(a+)+$", u"x");
    runaway.match.RegularExpression = true;
    EditTask bad = Words(u"a(", u"x");
    bad.match.RegularExpression = true;
    const EditTask recipe = Recipe({Words(u"b", u"c"), bad, runaway}, {true, false, true});
    LineBuffer buffer({u"b", std::u16string(5000, u'a') + u"!"}, true);
    NeverStopHost host;
    const WalkOutcome outcome = WalkDocument(buffer, recipe, host);
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(outcome.failure.rfind("step 3: ", 0), 0u) << outcome.failure;

    // A step switched on whose pattern does not compile is named by its place too.
    EditTask withBad = recipe;
    withBad.Steps[1].Enabled = true;
    const std::optional<FindBoxError> error = TaskPatternError(withBad);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->step, 2u);
    EXPECT_EQ(FindBoxErrorText(*error).rfind("step 2: OldWord1: the regular expression is not valid", 0), 0u);
}
#endif

}  // namespace
