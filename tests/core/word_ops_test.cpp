/*
 * Checks the three word modes and the two clean-ups that can follow them. Hand-written rows go
 * through a whole walk by way of ExpectCases and RunWordPage, with builder functions supplying the
 * settings. One test calls ApplyWordTask directly to see whether an unmatched line keeps its
 * memory. The last compares the walk with the literal step functions on random lines, which
 * reaches combinations that the tables do not list.
 */
#include "walk_test_support.h"
#include "word_literal_steps.h"
#include "core/word_ops.h"

#include "core/line_walk.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Outcome {
    Lines lines;
    bool changed;
};

// Runs with a final break each time and passes on just the lines and the changed flag.
Outcome RunWordPage(const Lines& before, const WordSettings& settings)
{
    const WalkResult result = WalkPage(before, true, settings);
    return {result.lines, result.changed};
}

struct Case {
    const char* name;
    Lines before;
    WordSettings settings;
    Lines after;
    bool changed;
};

void ExpectCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        const Outcome outcome = RunWordPage(c.before, c.settings);
        EXPECT_EQ(outcome.lines, c.after) << c.name;
        EXPECT_EQ(outcome.changed, c.changed) << c.name;
    }
}

// Leaving out the last two arguments gives an empty second pair, which does nothing.
WordSettings Words(std::u16string old1, std::u16string new1, std::u16string old2 = {}, std::u16string new2 = {})
{
    WordSettings s;
    s.WordMode = WordMode::WordsInLine;
    s.OldWord1 = std::move(old1);
    s.NewWord1 = std::move(new1);
    s.OldWord2 = std::move(old2);
    s.NewWord2 = std::move(new2);
    return s;
}

// With replaceDelimiters set, the delimiters go away together with the content; otherwise they
// stay around it.
WordSettings Between(std::u16string first, std::u16string second, std::u16string newWord, bool replaceDelimiters)
{
    WordSettings s;
    s.WordMode = WordMode::ContentBetween;
    s.BetweenFirst = std::move(first);
    s.BetweenSecond = std::move(second);
    s.BetweenNewWord = std::move(newWord);
    s.ReplaceDelimiters = replaceDelimiters;
    return s;
}

constexpr LengthDirection kFromHead = LengthDirection::FromHead;
constexpr LengthDirection kFromEnd = LengthDirection::FromEnd;

// Begin counts from 1, at the first unit of the line for kFromHead and at the last unit for
// kFromEnd. The count then runs on in the same direction, towards the other side of the line.
WordSettings Length(LengthDirection direction, int begin, int count, std::u16string newWord)
{
    WordSettings s;
    s.WordMode = WordMode::LengthInLine;
    s.LengthDirection = direction;
    s.LengthBegin = begin;
    s.LengthCount = count;
    s.LengthNewWord = std::move(newWord);
    return s;
}

// Takes its own copy of the settings, so it can wrap the result of any builder above and leaves
// the word mode as it was.
WordSettings WithCleanUps(WordSettings s, bool reduceSpaces, bool removeLeadingControls)
{
    s.ReduceSpaces = reduceSpaces;
    s.RemoveLeadingControls = removeLeadingControls;
    return s;
}

// No word mode is active, so whatever changes in a row comes from the clean-ups.
WordSettings CleanUpsOnly(bool reduceSpaces, bool removeLeadingControls)
{
    WordSettings s;
    s.WordMode = WordMode::WordModeNone;
    return WithCleanUps(s, reduceSpaces, removeLeadingControls);
}

// The second pair searches what the first one left: in ab, replacing a by b gives bb, which the
// second pair then removes, and the line remains as an empty one. Matching compares UTF-16 units,
// so the character beyond the basic plane is found as its two units.
TEST(WordsInLine, Cases)
{
    ExpectCases({
        {"left to right without overlap", {u"aaaaa"}, Words(u"aa", u"b"), {u"bba"}, true},
        {"second pair works on the first's result", {u"cat dog"}, Words(u"cat", u"dog", u"dog", u"cow"), {u"cow cow"}, true},
        {"word equal to its replacement still counts", {u"a cat"}, Words(u"cat", u"cat"), {u"a cat"}, true},
        {"case matters", {u"cat"}, Words(u"Cat", u"Dog"), {u"cat"}, false},
        {"no word boundaries", {u"concatenate"}, Words(u"cat", u"dog"), {u"condogenate"}, true},
        {"empty new word removes", {u"a-b-c-"}, Words(u"-", u""), {u"abc"}, true},
        {"inserted text is not searched again", {u"cat cat"}, Words(u"cat", u"cats"), {u"cats cats"}, true},
        {"occurrences at both ends", {u"abXab"}, Words(u"ab", u""), {u"X"}, true},
        {"word longer than the line", {u"ab"}, Words(u"abc", u"x"), {u"ab"}, false},
        {"only the second pair matches", {u"xyx"}, Words(u"q", u"r", u"x", u"zz"), {u"zzyzz"}, true},
        {"only the second pair is set", {u"xx"}, Words(u"", u"", u"x", u"y"), {u"yy"}, true},
        {"line emptied stays a line", {u"ab", u"c"}, Words(u"a", u"b", u"bb", u""), {u"", u"c"}, true},
        {"exact code units beyond the basic plane", {u"\u00e9\U0001F600\u00e9"}, Words(u"\U0001F600", u"x"), {u"\u00e9x\u00e9"}, true},
        {"only matching lines change", {u"no match", u"one cat", u""}, Words(u"cat", u"dog"), {u"no match", u"one dog", u""}, true},
        {"nothing matches anywhere", {u"no match", u"", u"dog"}, Words(u"cat", u"dog", u"cow", u"x"), {u"no match", u"", u"dog"}, false},
    });
}

// Every complete pair in a line loses its content, but only the last one receives the new word. A
// first delimiter pairs with the nearest second one behind it, so [a[b]c] gives [N]c].
TEST(ContentBetween, Cases)
{
    // Whether delimiters are kept decides where the search goes on. In x[1[]2[]y with [ and []
    // kept, it resumes on the second delimiter, whose own [ opens another pair. When they are
    // replaced, it resumes behind that delimiter and finds [] only as an opening without an end,
    // so 2[]y stays.
    ExpectCases({
        {"pairs keep delimiters, new word in the last", {u"a[x]b[y]c"}, Between(u"[", u"]", u"N", false), {u"a[]b[N]c"}, true},
        {"pairs removed with delimiters", {u"a[x]b[y]c"}, Between(u"[", u"]", u"N", true), {u"abNc"}, true},
        {"one pair", {u"a[x]b"}, Between(u"[", u"]", u"N", false), {u"a[N]b"}, true},
        {"one pair with delimiters", {u"a[x]b"}, Between(u"[", u"]", u"N", true), {u"aNb"}, true},
        {"equal delimiters: a closing one never opens", {u"a|x|b|y|c"}, Between(u"|", u"|", u"X", false), {u"a||b|X|c"}, true},
        {"equal delimiters replaced", {u"a|x|b|y|c"}, Between(u"|", u"|", u"X", true), {u"abXc"}, true},
        {"equal delimiters, odd count", {u"a|x|b|c"}, Between(u"|", u"|", u"N", false), {u"a|N|b|c"}, true},
        {"equal delimiters in a run", {u"a|||b"}, Between(u"|", u"|", u"N", false), {u"a|N||b"}, true},
        {"equal multi-unit delimiters", {u"a::x::b::y::c"}, Between(u"::", u"::", u"N", false), {u"a::::b::N::c"}, true},
        {"second only before first", {u"x]a[b"}, Between(u"[", u"]", u"N", false), {u"x]a[b"}, false},
        {"no first delimiter", {u"abc]"}, Between(u"[", u"]", u"N", true), {u"abc]"}, false},
        {"line that is one pair, replaced", {u"[x]"}, Between(u"[", u"]", u"N", true), {u"N"}, true},
        {"unclosed last first keeps last pair", {u"a[x]b[c"}, Between(u"[", u"]", u"N", false), {u"a[N]b[c"}, true},
        {"unclosed after two pairs", {u"a[x]b[y]c[d"}, Between(u"[", u"]", u"N", true), {u"abNc[d"}, true},
        {"empty pair still counts", {u"[]"}, Between(u"[", u"]", u"", false), {u"[]"}, true},
        {"empty new word removes content", {u"a[xyz]b"}, Between(u"[", u"]", u"", false), {u"a[]b"}, true},
        {"nested first takes the first second", {u"[a[b]c]"}, Between(u"[", u"]", u"N", false), {u"[N]c]"}, true},
        {"multi-unit delimiters", {u"<b>bold</b> and <b>more</b>"}, Between(u"<b>", u"</b>", u"X", false),
         {u"<b></b> and <b>X</b>"}, true},
        {"multi-unit delimiters replaced", {u"<b>bold</b> and <b>more</b>"}, Between(u"<b>", u"</b>", u"X", true),
         {u" and X"}, true},
        {"different delimiters kept: next first may start on the second", {u"x[1[]2[]y"}, Between(u"[", u"[]", u"N", false),
         {u"x[[N[]y"}, true},
        {"different delimiters replaced: next first starts behind the second", {u"x[1[]2[]y"}, Between(u"[", u"[]", u"N", true),
         {u"xN2[]y"}, true},
        {"every line on its own", {u"[a]", u"none", u"b]x[", u"[c"}, Between(u"[", u"]", u"N", false),
         {u"[N]", u"none", u"b]x[", u"[c"}, true},
    });
}

// This mode has nothing to search for, so every line is rewritten and counts as changed, even when
// the text comes out the same.
TEST(LengthInLine, Cases)
{
    // From the end, begin 3 and count 2 in abcdef take d and then c, giving abXYef. A stretch that
    // runs off the line is cut there. A begin beyond the line removes nothing and puts the new
    // word at that side without padding: abc with begin 32000 becomes abcXY from the head and
    // XYabc from the end.
    ExpectCases({
        {"head: middle stretch", {u"abcdef"}, Length(kFromHead, 3, 2, u"XY"), {u"abXYef"}, true},
        {"head: begin past the end", {u"ab"}, Length(kFromHead, 3, 2, u"XY"), {u"abXY"}, true},
        {"head: empty line", {u""}, Length(kFromHead, 3, 2, u"XY"), {u"XY"}, true},
        {"head: stretch runs past the end", {u"abcd"}, Length(kFromHead, 3, 5, u"XY"), {u"abXY"}, true},
        {"head: first unit removed", {u"abc"}, Length(kFromHead, 1, 1, u""), {u"bc"}, true},
        {"head: largest numbers", {u"abc"}, Length(kFromHead, 32000, 32000, u"XY"), {u"abcXY"}, true},
        {"end: last two", {u"abcdef"}, Length(kFromEnd, 1, 2, u"XY"), {u"abcdXY"}, true},
        {"end: middle stretch", {u"abcdef"}, Length(kFromEnd, 3, 2, u"XY"), {u"abXYef"}, true},
        {"end: begin one past the head", {u"ab"}, Length(kFromEnd, 3, 2, u"XY"), {u"XYab"}, true},
        {"end: begin far past the head", {u"ab"}, Length(kFromEnd, 10, 1, u"XY"), {u"XYab"}, true},
        {"end: begin at the head", {u"ab"}, Length(kFromEnd, 2, 1, u"XY"), {u"XYb"}, true},
        {"end: stretch runs past the head", {u"abcdef"}, Length(kFromEnd, 2, 10, u"XY"), {u"XYf"}, true},
        {"end: count longer than the line", {u"abc"}, Length(kFromEnd, 1, 10, u"XY"), {u"XY"}, true},
        {"end: empty line", {u""}, Length(kFromEnd, 1, 1, u"XY"), {u"XY"}, true},
        {"end: largest numbers", {u"abc"}, Length(kFromEnd, 32000, 32000, u"XY"), {u"XYabc"}, true},
        {"same text still counts", {u"abc", u"xbz"}, Length(kFromHead, 2, 1, u"b"), {u"abc", u"xbz"}, true},
        {"every line rewritten", {u"abc", u"", u"d"}, Length(kFromHead, 2, 1, u"-"), {u"a-c", u"-", u"d-"}, true},
        {"a document without lines is never changed", {}, Length(kFromHead, 1, 1, u"X"), {}, false},
    });
}

// Reducing acts on runs of plain spaces only, so a tab between two spaces keeps both. Removing at
// the head takes spaces, tabs and other control units up to the first other unit. A line left
// empty is not deleted.
TEST(WordCleanUps, Cases)
{
    ExpectCases({
        {"runs of spaces become one", {u"a     b  c"}, CleanUpsOnly(true, false), {u"a b c"}, true},
        {"a tab between spaces keeps them", {u"a \t b"}, CleanUpsOnly(true, false), {u"a \t b"}, false},
        {"spaces only", {u"    ", u" "}, CleanUpsOnly(true, false), {u" ", u" "}, true},
        {"trailing and leading runs", {u"  a  "}, CleanUpsOnly(true, false), {u" a "}, true},
        {"leading spaces and tab", {u"  \tx"}, CleanUpsOnly(false, true), {u"x"}, true},
        {"controls and space at the head", {u"\x01\x1f x y"}, CleanUpsOnly(false, true), {u"x y"}, true},
        {"line of spaces stays an empty line", {u"   ", u"a"}, CleanUpsOnly(false, true), {u"", u"a"}, true},
        {"trailing white space kept", {u"x  "}, CleanUpsOnly(false, true), {u"x  "}, false},
        {"no-break space is not a control", {u"\u00a0x"}, CleanUpsOnly(false, true), {u"\u00a0x"}, false},
        {"reduced, then trimmed", {u"   a   b"}, CleanUpsOnly(true, true), {u"a b"}, true},
        {"neither set does nothing", {u"  a  b"}, CleanUpsOnly(false, false), {u"  a  b"}, false},
    });
}

// The word mode runs first, then ReduceSpaces, then RemoveLeadingControls, each
// on what the previous left.
TEST(WordTask, OperationsRunInOrder)
{
    // The rows would come out differently in another order. In xx  x, replacing x by a space makes
    // five spaces, reducing leaves one and trimming removes it. In xa, the space and tab that
    // replace x can only be trimmed after the word mode has run.
    ExpectCases({
        {"removed word leaves spaces to reduce", {u"a x b"}, WithCleanUps(Words(u"x", u""), true, false), {u"a b"}, true},
        {"new word made a run of spaces", {u"a-b"}, WithCleanUps(Words(u"-", u"  "), true, false), {u"a b"}, true},
        {"new word put white space at the head", {u"xa"}, WithCleanUps(Words(u"x", u" \t"), false, true), {u"a"}, true},
        {"reduced spaces meet the word pair's result", {u"xx  x"}, WithCleanUps(Words(u"x", u" "), true, true), {u""}, true},
        {"clean-up alone changes an unmatched line", {u"  a"}, WithCleanUps(Words(u"zz", u"y"), false, true), {u"a"}, true},
        {"between then trim", {u"[x] y"}, WithCleanUps(Between(u"[", u"]", u" ", true), true, true), {u"y"}, true},
        {"length then reduce", {u"ab  c"}, WithCleanUps(Length(kFromHead, 1, 1, u" "), true, true), {u"b c"}, true},
    });
}

// A line with nothing to edit must not be copied: whole-file runs depend on it.
TEST(WordTask, UnmatchedLineKeepsItsStorage)
{
    // Both entries switch on the clean-ups too, so every one of these operations has to leave the
    // line alone.
    const WordSettings settingsList[] = {
        WithCleanUps(Words(u"absent", u"x", u"gone", u"y"), true, true),
        WithCleanUps(Between(u"[", u"]", u"N", false), true, true),
    };
    for (const WordSettings& settings : settingsList) {
        EditTask task;
        task.TaskKind = TaskKind::Replace;
        task.word = settings;
        // The line has only single spaces, no white space at its head, and a ] before its only [,
        // so no pair can close. It must be long: a short text lives inside the string object, and
        // its address would stay the same even if an edited copy were put back.
        LineBuffer buffer({u"a line long enough to live outside the small-string buffer ] x ["}, true);
        const char16_t* const storage = buffer.line(0).data();
        WalkState state;
        ApplyWordTask(buffer, task, state);
        EXPECT_EQ(buffer.line(0).data(), storage);
        EXPECT_FALSE(state.DocumentChanged);
    }
}

// The length runs from 0 to maxLength inclusive, so empty texts occur. The alphabet must not be
// empty, as its size is the divisor.
std::u16string RandomText(std::mt19937& random, std::u16string_view alphabet, std::size_t maxLength)
{
    std::u16string text(random() % (maxLength + 1), u' ');
    for (char16_t& unit : text)
        unit = alphabet[random() % alphabet.size()];
    return text;
}

TEST(WordTask, MatchesLiteralStepsOnRandomLines)
{
    // Six different units are few enough that words, delimiters and runs of spaces often occur in
    // lines of up to 14 units.
    constexpr std::u16string_view alphabet = u"ab[]| ";
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        // Each seed starts its own engine, so a failing seed can be run alone without those before
        // it.
        std::mt19937 random(seed);
        Lines before;
        for (int i = 0; i < 4; ++i)
            before.push_back(RandomText(random, alphabet, 14));

        WordSettings s;
        // One value in three selects word pairs and the other two select delimiters, which have
        // more special cases.
        switch (random() % 3) {
        case 0:
            s = Words(RandomText(random, alphabet, 2), RandomText(random, alphabet, 3), RandomText(random, alphabet, 2),
                      RandomText(random, alphabet, 3));
            break;
        default: {
            std::u16string first = RandomText(random, alphabet, 2);
            // Equal delimiters are forced in about a third of these cases because they take a
            // separate path. The copy is made before the empty check, so an empty first delimiter
            // leads to the different pair [ and ].
            std::u16string second = random() % 3 == 0 ? first : RandomText(random, alphabet, 2);
            if (first.empty())
                first = u"[";
            if (second.empty())
                second = u"]";
            s = Between(first, second, RandomText(random, alphabet, 2), random() % 2 == 0);
        }
        }
        // RemoveLeadingControls keeps its default, since the expected lines below are computed
        // without a step for it.
        s.ReduceSpaces = random() % 2 == 0;

        Lines expected;
        // One flag serves all four lines: the literal functions only ever set it, so it ends true
        // if any line was edited, like the flag of the whole walk.
        bool expectedChanged = false;
        // Reducing spaces must come after the word step here as well, or spaces made by a new word
        // would be left in the expected text.
        for (const std::u16string& line : before) {
            std::u16string t = s.WordMode == WordMode::WordsInLine ? LiteralWordsInLine(line, s, expectedChanged)
                                                                   : LiteralContentBetween(line, s, expectedChanged);
            if (s.ReduceSpaces)
                t = LiteralReduceSpaces(t, expectedChanged);
            expected.push_back(t);
        }
        const Outcome outcome = RunWordPage(before, s);
        // ASSERT ends the test at the first seed that differs, instead of reporting up to 3000 of
        // them.
        ASSERT_EQ(outcome.lines, expected) << "seed " << seed;
        ASSERT_EQ(outcome.changed, expectedChanged) << "seed " << seed;
    }
}

}  // namespace
