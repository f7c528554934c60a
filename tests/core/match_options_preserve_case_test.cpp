#include "walk_test_support.h"

#include "core/line_walk.h"
#include "core/preserve_case.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ShapeCase {
    std::u16string matched;
    std::u16string typed;
    std::u16string written;
};

// The new text "AshGrove" (or another) over matches of each shape; letters beyond ASCII
// with several case partners (ǆ ǅ Ǆ, σ ς Σ, k K K), ß with no one-letter capital, İ whose
// small form is two characters.
const std::vector<ShapeCase> kShapes = {
    {u"fernwood", u"AshGrove", u"ashgrove"},
    {u"FERNWOOD", u"AshGrove", u"ASHGROVE"},
    {u"Fernwood", u"AshGrove", u"Ashgrove"},
    {u"FernWood", u"AshGrove", u"AshGrove"},
    {u"fernWOOD", u"AshGrove", u"AshGrove"},
    {u"F", u"ash", u"ASH"},
    {u"f", u"ASH", u"ash"},
    {u"1984", u"AshGrove", u"AshGrove"},
    {u"x1", u"AB2", u"ab2"},
    {u"'Fern'", u"'ash'", u"'Ash'"},
    {u"-fern-", u"-ASH-", u"-ash-"},
    // ß is neither: "STRAßE" is capitals, "straße" small letters.
    {u"STRAßE", u"weiß", u"WEISS"},
    {u"straße", u"GROẞ", u"groß"},
    {u"Straße", u"weiß", u"Weiß"},
    {u"ß", u"Ash", u"Ash"},
    // The digraph's three forms: small, title case first, capital.
    {u"ǆemal", u"ǄUNGLA", u"ǆungla"},
    {u"ǅemal", u"ǆungla", u"ǅungla"},
    {u"ǄEMAL", u"ǆungla", u"ǄUNGLA"},
    {u"ǅ", u"ǆungla", u"ǅungla"},
    {u"ǅEMAL", u"ash", u"ash"},
    // Sigma: a capital lowers to σ wherever it stands; both small forms raise to Σ.
    {u"ΟΔΟΣ", u"οδός", u"ΟΔΌΣ"},
    {u"οδος", u"ΛΟΓΟΣ", u"λογοσ"},
    {u"Οδος", u"ΛΟΓΟΣ", u"Λογοσ"},
    // The Kelvin sign is a capital whose small partner is k.
    {u"\u212A", u"ash", u"ASH"},
    {u"İstanbul", u"izmir", u"Izmir"},
    {u"ankara", u"İZMİR", u"i\u0307zmi\u0307r"},
    // Outside the Basic Multilingual Plane: Deseret 𐐀/𐐨.
    {u"\U00010400\U00010400", u"\U00010428x", u"\U00010400X"},
    {u"\U00010428", u"\U00010400Y", u"\U00010428y"},
    {u"fernwood", u"", u""},
};

std::string Hex(std::u16string_view text)
{
    std::string out;
    for (char16_t unit : text)
        out += std::to_string(unit) + " ";
    return out;
}

TEST(PreserveCase, TheNewTextTakesTheShapeOfTheMatch)
{
    for (const ShapeCase& shape : kShapes)
        EXPECT_EQ(InShape(shape.typed, ShapeOf(shape.matched)), shape.written)
            << "matched " << Hex(shape.matched) << "typed " << Hex(shape.typed) << "got "
            << Hex(InShape(shape.typed, ShapeOf(shape.matched)));
}

EditTask WithPreserveCase(EditTask task, bool matchCase, bool regex)
{
    task.match.MatchCase = matchCase;
    task.match.RegularExpression = regex;
    task.match.PreserveCase = true;
    return task;
}

Lines Walk(const Lines& before, const EditTask& task)
{
    LineBuffer buffer(before, true);
    NeverStopHost host;
    const WalkOutcome outcome = WalkDocument(buffer, task, host);
    EXPECT_EQ(outcome.failure, "");
    return buffer.lines();
}

TEST(PreserveCase, WordsOfEveryShapeInOneLine)
{
    WordSettings word;
    word.OldWord1 = u"fernwood";
    word.NewWord1 = u"AshGrove";
    word.OldWord2 = u"STRASSE";
    word.NewWord2 = u"gasse";
    const Lines before = {u"fernwood Fernwood FERNWOOD FernWood", u"Strasse strasse", u"none"};
    EXPECT_EQ(Walk(before, WithPreserveCase(PageTask(word), false, false)),
              (Lines{u"ashgrove Ashgrove ASHGROVE AshGrove", u"Gasse gasse", u"none"}));
    // Off, the new text is written as typed.
    EditTask typed = WithPreserveCase(PageTask(word), false, false);
    typed.match.PreserveCase = false;
    EXPECT_EQ(Walk(before, typed), (Lines{u"AshGrove AshGrove AshGrove AshGrove", u"gasse gasse", u"none"}));
}

TEST(PreserveCase, AnExactFindIsWrittenInItsOwnShape)
{
    // With match case the match is the find text itself: a plain search, still reshaped.
    WordSettings word;
    word.OldWord1 = u"fernwood";
    word.NewWord1 = u"Ashgrove";
    EXPECT_EQ(Walk({u"fernwood Fernwood"}, WithPreserveCase(PageTask(word), true, false)),
              (Lines{u"ashgrove Fernwood"}));
}

TEST(PreserveCase, AGroupReferenceIsExpandedBeforeTheShapeIsApplied)
{
    TextSettings text;
    text.OldText = {u"f(\\w+)d"};
    text.NewText = {u"x${1}y"};
    const EditTask task = WithPreserveCase(PageTask(text), false, true);
    EXPECT_EQ(Walk({u"FERNWOOD fernwood", u"Fernwood"}, task), (Lines{u"XERNWOOY fernwood", u"Xernwooy"}));
    EditTask every = task;
    every.match.EveryOccurrence = true;
    EXPECT_EQ(Walk({u"FERNWOOD fernwood Fernwood"}, every), (Lines{u"XERNWOOY xernwooy Xernwooy"}));
}

TEST(PreserveCase, ALiteralTextWithWholeWord)
{
    TextSettings text;
    text.OldText = {u"straße"};
    text.NewText = {u"weg"};
    EditTask task = WithPreserveCase(PageTask(text), false, false);
    task.match.WholeWord = true;
    task.match.EveryOccurrence = true;
    EXPECT_EQ(Walk({u"STRAßE Straße straßen straße"}, task), (Lines{u"WEG Weg straßen weg"}));
}

}  // namespace
