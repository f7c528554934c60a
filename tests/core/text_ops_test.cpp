/*
 * Checks two kinds of edit: replacing a literal text that may span lines, and replacing whatever
 * lies between two delimiter texts. Each row holds the lines before, the settings and the lines
 * after. runCases passes it to ExpectWalk, so a whole LineWalk edits the buffer before lines,
 * final break and changed flag are compared. The last test calls ApplyTextTask just once per row
 * instead, because a single step shows the LineStep by which written text is kept from being
 * searched again.
 */
#include "walk_test_support.h"
#include "core/text_ops.h"

#include "core/line_walk.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Old and new texts come from box texts, so the box rule (a final break adds no
// line, a lone break is one empty line) is part of every case.
TextSettings replaceText(std::u16string_view oldBox, std::u16string_view newBox)
{
    TextSettings settings;
    settings.TextMode = TextMode::ReplaceTextMode;
    // Only the last break is dropped: a box of a and two breaks gives the lines a and an empty
    // one, while an empty box gives no lines at all.
    settings.OldText = SplitBoxText(oldBox);
    settings.NewText = SplitBoxText(newBox);
    return settings;
}

// Says whether the two delimiter texts survive: with X as new text, a(b)c becomes a(X)c under Keep
// and aXc under Remove.
enum class Ends { Keep, Remove };

TextSettings replaceRange(std::u16string_view from, std::u16string_view to, Ends ends, std::u16string_view newBox)
{
    TextSettings settings;
    settings.TextMode = TextMode::ReplaceRangeMode;
    // The delimiters are stored as given, without SplitBoxText, so only the new text is made of
    // several lines.
    settings.RangeFrom = from;
    settings.RangeTo = to;
    settings.RemoveRangeEnds = ends == Ends::Remove;
    settings.NewText = SplitBoxText(newBox);
    return settings;
}


// The changed flag is stated apart from the lines because an edit that writes back the same text
// still counts as a change.
struct Case {
    const char* name;
    Lines before;
    TextSettings settings;
    Lines after;
    bool changed;
};

// Runs each case through the walk twice, with and without a final line break,
// since no replacement may change whether the document ends with one.
void runCases(const std::vector<Case>& cases)
{
    // A failed line comparison prints the row's name but not which of the two runs it came from,
    // so names should differ within a table.
    for (const Case& c : cases)
        for (const bool endsWithBreak : {false, true})
            ExpectWalk(c.name, c.before, endsWithBreak, c.settings, c.after, endsWithBreak, c.changed);
}

// At most one occurrence per visited line is replaced. Several new lines split the matched line:
// what stood before the match goes in front of the first new line, what stood behind it follows
// the last. So 1ab2 with the new lines x, y, z becomes 1x, y, z2.
TEST(TextReplace, OneLineOldText)
{
    runCases({
        {"first occurrence only", {u"ab ab"}, replaceText(u"ab", u"x"), {u"x ab"}, true},
        {"every line", {u"1ab", u"ab2", u"-"}, replaceText(u"ab", u"x"), {u"1x", u"x2", u"-"}, true},
        {"no occurrence", {u"aB", u""}, replaceText(u"ab", u"x"), {u"aB", u""}, false},
        {"empty new text removes, line stays", {u"xaby", u"ab"}, replaceText(u"ab", u""), {u"xy", u""}, true},
        {"new text of one break acts as empty", {u"xaby"}, replaceText(u"ab", u"\n"), {u"xy"}, true},
        {"old equal to new still changes", {u"ab"}, replaceText(u"ab", u"ab"), {u"ab"}, true},
        {"final break of old box adds no line", {u"xaby"}, replaceText(u"ab\n", u"N"), {u"xNy"}, true},
        {"final break of new box adds no line", {u"xaby"}, replaceText(u"ab", u"N\n"), {u"xNy"}, true},
        {"three new lines", {u"1ab2", u"z"}, replaceText(u"ab", u"x\ny\nz"), {u"1x", u"y", u"z2", u"z"}, true},
        {"new text holding old is not searched again", {u"ab ab", u"ab"}, replaceText(u"ab", u"x\nab"),
         {u"x", u"ab ab", u"x", u"ab"}, true},
        {"new text doubling old never loops", {u"ab", u"ab"}, replaceText(u"ab", u"ab\nab"),
         {u"ab", u"ab", u"ab", u"ab"}, true},
        {"empty last new line ends the match line", {u"1ab2"}, replaceText(u"ab", u"x\n\n"), {u"1x", u"2"}, true},
        {"match on the last line", {u"-", u"ab"}, replaceText(u"ab", u"x\ny"), {u"-", u"x", u"y"}, true},
        {"case-sensitive", {u"AB"}, replaceText(u"ab", u"x"), {u"AB"}, false},
    });
}

// A match over lines needs the first old line at the end of its line, the middle ones equal to
// whole lines and the last at the beginning of its line. With no new line or just one, the text
// behind the match keeps a line of its own, so xa, b, cy becomes xN, y. With two or more, it is
// joined to the last new line, giving x1, 2, 3y.
TEST(TextReplace, MultiLineOldText)
{
    // How far the walk moves shows in two rows. Emptying a, b in xa, ba, b first leaves x, a, b,
    // and the new line a is visited next and matches again. With 1, 2 as new text, a, ba, b
    // becomes 1, 2a, b, and 2a is skipped although it would match with b.
    runCases({
        {"one new line keeps the break", {u"xa", u"b", u"cy"}, replaceText(u"a\nb\nc", u"N"), {u"xN", u"y"}, true},
        {"empty new text leaves two lines", {u"xa", u"b", u"cy"}, replaceText(u"a\nb\nc", u""), {u"x", u"y"}, true},
        {"empty before and after stay as lines", {u"a", u"b"}, replaceText(u"a\nb", u""), {u"", u""}, true},
        {"several new lines", {u"xa", u"b", u"cy"}, replaceText(u"a\nb\nc", u"1\n2\n3"), {u"x1", u"2", u"3y"},
         true},
        {"fewer old than new lines", {u"xa", u"by", u"z"}, replaceText(u"a\nb", u"1\n2\n3\n4"),
         {u"x1", u"2", u"3", u"4y", u"z"}, true},
        {"first line of old must end the line", {u"ab x", u"c"}, replaceText(u"ab\nc", u"N"), {u"ab x", u"c"},
         false},
        {"an earlier occurrence of the first line blocks it", {u"ab xab", u"c"}, replaceText(u"ab\nc", u"N"),
         {u"ab xab", u"c"}, false},
        {"last line of old must begin its line", {u"a", u" b"}, replaceText(u"a\nb", u"N"), {u"a", u" b"}, false},
        {"middle lines must be equal", {u"a", u"bb", u"c"}, replaceText(u"a\nb\nc", u"N"), {u"a", u"bb", u"c"},
         false},
        {"middle lines are case-sensitive", {u"a", u"B", u"c"}, replaceText(u"a\nb\nc", u"N"),
         {u"a", u"B", u"c"}, false},
        {"old text past the end", {u"xa", u"b"}, replaceText(u"a\nb\nc", u"N"), {u"xa", u"b"}, false},
        {"empty first old line never matches", {u"", u"a"}, replaceText(u"\na", u"N"), {u"", u"a"}, false},
        {"empty last old line never matches", {u"a", u""}, replaceText(u"a\n\n", u"N"), {u"a", u""}, false},
        {"the after line is visited next", {u"xa", u"ba", u"b"}, replaceText(u"a\nb", u""), {u"x", u"", u""}, true},
        {"the written lines are not searched", {u"a", u"b", u"x"}, replaceText(u"a\nb", u"a\nb"),
         {u"a", u"b", u"x"}, true},
        {"the last written line is not searched", {u"a", u"ba", u"b"}, replaceText(u"a\nb", u"1\n2"),
         {u"1", u"2a", u"b"}, true},
        {"ends on the last line", {u"-", u"xa", u"m", u"by"}, replaceText(u"a\nm\nb", u""), {u"-", u"x", u"y"},
         true},
    });
}

// A range that closes on its own line is replaced once, and the rest of that line is left alone. A
// start text with no end text after it in the document leaves every line as it was.
TEST(RangeReplace, OneLineRange)
{
    runCases({
        {"ends kept", {u"a(b)c"}, replaceRange(u"(", u")", Ends::Keep, u"X"), {u"a(X)c"}, true},
        {"ends removed", {u"a(b)c"}, replaceRange(u"(", u")", Ends::Remove, u"X"), {u"aXc"}, true},
        {"empty new text, ends kept", {u"a(b)c"}, replaceRange(u"(", u")", Ends::Keep, u""), {u"a()c"}, true},
        {"empty new text, ends removed", {u"a(b)c"}, replaceRange(u"(", u")", Ends::Remove, u""), {u"ac"}, true},
        {"empty range still changes", {u"a()c"}, replaceRange(u"(", u")", Ends::Keep, u""), {u"a()c"}, true},
        {"several new lines", {u"a(b)c", u"z"}, replaceRange(u"(", u")", Ends::Keep, u"X\nY"),
         {u"a(X", u"Y)c", u"z"}, true},
        {"range texts absent", {u"a(b)c"}, replaceRange(u"<", u">", Ends::Remove, u"X"), {u"a(b)c"},
         false},
        {"longer texts", {u"x<!-- c -->y"}, replaceRange(u"<!--", u"-->", Ends::Remove, u"N"), {u"xNy"}, true},
        {"rest of the line is not searched", {u"(a)(b)"}, replaceRange(u"(", u")", Ends::Keep, u"X"),
         {u"(X)(b)"}, true},
        {"new lines are not searched", {u"(a)", u"(b)"}, replaceRange(u"(", u")", Ends::Keep, u"(\n)"),
         {u"((", u"))", u"((", u"))"}, true},
        {"start text without end anywhere", {u"a(b", u"c"}, replaceRange(u"(", u")", Ends::Keep, u"X"),
         {u"a(b", u"c"}, false},
        {"start text on the last line", {u"x)", u"a(b"}, replaceRange(u"(", u")", Ends::Keep, u"X"),
         {u"x)", u"a(b"}, false},
        {"end text alone", {u"a)b"}, replaceRange(u"(", u")", Ends::Keep, u"X"), {u"a)b"}, false},
    });
}

// The range runs from the start text to the first end text on a later line, and the lines between
// are removed. Up to one new line leaves two lines, and the end line is visited next: a(b, c)d(e,
// f)g first becomes a(N, )d(e, f)g and then a(N, )d(N, )g.
TEST(RangeReplace, RangeOverSeveralLines)
{
    // If the first end text on the start line stands before the start text, the range can close
    // only on a later line, even when another end text follows, as in the row with (y). Equal
    // delimiters behave the same way, since the first end text found is the start text itself.
    runCases({
        {"ends kept", {u"a(b", u"c", u"d)e"}, replaceRange(u"(", u")", Ends::Keep, u"X"), {u"a(X", u")e"}, true},
        {"ends removed", {u"a(b", u"c", u"d)e"}, replaceRange(u"(", u")", Ends::Remove, u"X"), {u"aX", u"e"},
         true},
        {"empty new text leaves two lines", {u"a(b", u"c", u"d)e"}, replaceRange(u"(", u")", Ends::Keep, u""),
         {u"a(", u")e"}, true},
        {"start line may become empty", {u"(b", u"c)"}, replaceRange(u"(", u")", Ends::Remove, u""), {u"", u""},
         true},
        {"several new lines", {u"a(b", u"c", u"d)e", u"z"}, replaceRange(u"(", u")", Ends::Keep, u"X\nY\nZ"),
         {u"a(X", u"Y", u"Z)e", u"z"}, true},
        {"adjacent lines", {u"a(b", u"c)d"}, replaceRange(u"(", u")", Ends::Remove, u"1\n2\n3"),
         {u"a1", u"2", u"3d"}, true},
        {"first end line closes it", {u"a(", u"b)", u"c)"}, replaceRange(u"(", u")", Ends::Keep, u"X"),
         {u"a(X", u")", u"c)"}, true},
        {"start texts inside the range go with it", {u"a(b(c", u"d(e)f"},
         replaceRange(u"(", u")", Ends::Keep, u"X"), {u"a(X", u")f"}, true},
        {"end line is visited next", {u"a(b", u"c)d(e", u"f)g"}, replaceRange(u"(", u")", Ends::Keep, u"N"),
         {u"a(N", u")d(N", u")g"}, true},
        {"end text before the start text", {u") x (y)", u"z)w"}, replaceRange(u"(", u")", Ends::Keep, u"N"),
         {u") x (N", u")w"}, true},
        {"end text before the start text, no later end", {u") x (y)", u"z"},
         replaceRange(u"(", u")", Ends::Keep, u"N"), {u") x (y)", u"z"}, false},
        {"equal texts never close on the start line", {u"|a|b", u"c|d"}, replaceRange(u"|", u"|", Ends::Keep, u"N"),
         {u"|N", u"|d"}, true},
        {"equal texts on one line alone", {u"|a|"}, replaceRange(u"|", u"|", Ends::Keep, u"N"), {u"|a|"}, false},
        {"ends on the last line, most lines removed", {u"<", u"1", u"2", u"3", u"4", u">"},
         replaceRange(u"<", u">", Ends::Remove, u""), {u"", u""}, true},
    });
}

// An end text that begins inside the start text must not be copied into both
// the kept start and the kept end: it is looked for again behind the start text.
TEST(RangeReplace, EndTextOverlappingStartText)
{
    // In the first row the end text is first found at unit 3, sharing two units with the start
    // text at units 1 to 4. The search behind the start text finds it at unit 9, so only the
    // content between them is replaced. If nothing is found there, a later line may close the
    // range.
    runCases({
        {"closes behind the start text", {u"<!--> x -->"}, replaceRange(u"<!--", u"-->", Ends::Keep, u"N"),
         {u"<!--N-->"}, true},
        {"closes behind the start text, ends removed", {u"a<!--> x -->b"},
         replaceRange(u"<!--", u"-->", Ends::Remove, u"N"), {u"aNb"}, true},
        {"no end behind it on the line", {u"ab", u"cb"}, replaceRange(u"ab", u"b", Ends::Keep, u"N"),
         {u"abN", u"b"}, true},
    });
}

// The walk resumes behind the written new text, or at the next line.
TEST(TextTaskStep, LineStep)
{
    struct StepCase {
        const char* name;
        Lines before;
        TextSettings settings;
        // Number of lines from the visited line to the one the walk should visit next.
        std::size_t lineStep;
        bool changed;
    };
    // After a match the step equals the number of new lines but is at least 1, so the walk also
    // advances when the new text is empty. The number of old lines plays no part: three old lines
    // and two new ones give 2. Without a match it is 1, however many new lines are set.
    const StepCase cases[] = {
        {"no match", {u"x", u"y"}, replaceText(u"ab", u"1\n2\n3"), 1, false},
        {"one line, one new line", {u"ab"}, replaceText(u"ab", u"1"), 1, true},
        {"one line, three new lines", {u"ab"}, replaceText(u"ab", u"1\n2\n3"), 3, true},
        {"several lines, no new line", {u"a", u"b"}, replaceText(u"a\nb", u""), 1, true},
        {"several lines, one new line", {u"a", u"b"}, replaceText(u"a\nb", u"1"), 1, true},
        {"several lines, two new lines", {u"a", u"b", u"c"}, replaceText(u"a\nb\nc", u"1\n2"), 2, true},
        {"one-line range, two new lines", {u"(a)"}, replaceRange(u"(", u")", Ends::Keep, u"1\n2"), 2, true},
        {"range over lines, no new line", {u"(", u"a", u")"}, replaceRange(u"(", u")", Ends::Keep, u""), 1, true},
        {"range over lines, four new lines", {u"(", u")"}, replaceRange(u"(", u")", Ends::Keep, u"1\n2\n3\n4"), 4,
         true},
        {"range without end", {u"(", u"a"}, replaceRange(u"(", u")", Ends::Keep, u"1\n2"), 1, false},
    };
    for (const StepCase& c : cases) {
        LineBuffer buffer(c.before, true);
        // A fresh state for each row keeps a step or changed flag left by one row from satisfying
        // the next.
        WalkState state;
        ApplyTextTask(buffer, PageTask(c.settings), state);
        EXPECT_EQ(state.LineStep, c.lineStep) << c.name;
        EXPECT_EQ(state.DocumentChanged, c.changed) << c.name;
    }
}

}  // namespace
