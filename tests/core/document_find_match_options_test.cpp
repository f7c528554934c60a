#include "tests/core/document_find_support.h"

using namespace document_find_test;

TEST(DocumentFindMatchOptions, TheFindMatchesWithTheOptionsTheReplaceUses)
{
    struct Case {
        const char* name;
        EditTask task;
        std::u16string line;
        std::vector<Found> expected;
    };
    const std::vector<Case> cases = {
        {"any letter case", Words(u"Straße", {}, Options(false, false, false)), u"STRASSE straße STRAẞE",
         {{1, 8, 15}, {1, 16, 24}}},
        {"whole words", Words(u"foo", {}, Options(false, true, true)), u"foo food afoo foo_ foo",
         {{1, 0, 3}, {1, 19, 22}}},
        {"a pattern", Words(u"o+", {}, Options(true, true, false)), u"foo boo", {{1, 1, 3}, {1, 5, 7}}},
        {"a pattern's matches from the left, each box its own", Words(u"a+", u"b|ab", Options(true, true, false)),
         u"aab ab b", {{1, 0, 2}, {1, 2, 3}, {1, 4, 5}, {1, 5, 6}, {1, 7, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindInLines({c.line}, c.task).matches, c.expected);
    }
}

TEST(DocumentFindMatchOptions, ARecipeFindsEveryEnabledStepWithItsOwnMatchOptions)
{
    MatchOptions matchCase;
    matchCase.MatchCase = true;
    MatchOptions anyCase;
    anyCase.MatchCase = false;
    TextSettings text;
    text.OldText = {u"B"};
    EditTask anyCaseText = PageTask(text);
    anyCaseText.match = anyCase;
    EditTask anyCaseA = anyCaseText;
    anyCaseA.text.OldText = {u"a"};
    InsertSettings position;
    position.InsertMode = InsertMode::InsertAtPosition;
    const auto recipe = [](std::vector<RecipeStep> steps) {
        EditTask task;
        task.Steps = std::move(steps);
        return task;
    };
    struct Case {
        const char* name;
        EditTask task;
        std::vector<Found> expected;
    };
    const std::vector<Case> cases = {
        {"each step with its own case", recipe({{Words(u"ab", {}, matchCase)}, {anyCaseText}}),
         {{1, 0, 2}, {1, 4, 5}, {1, 6, 7}}},
        {"a tie goes to the earlier step", recipe({{anyCaseA}, {Words(u"ab", {}, matchCase)}}),
         {{1, 0, 1}, {1, 3, 4}}},
        {"a step switched off is not found", recipe({{Words(u"ab", {}, matchCase)}, {anyCaseText, false}}),
         {{1, 0, 2}}},
        {"a step without a find text adds none", recipe({{PageTask(position)}, {Words(u"AB", {}, matchCase)}}),
         {{1, 3, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindInLines({u"ab AB b"}, c.task).matches, c.expected);
    }
    for (const EditTask& none : {recipe({{PageTask(position)}}), recipe({{Words(u"ab"), false}})}) {
        const auto compiled = CompileTaskFinds(none);
        EXPECT_FALSE(DocumentFind::ForTask(none, std::get<CompiledTaskFinds>(compiled)).has_value());
    }
}
