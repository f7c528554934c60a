/*
 * Drives the insert rules through whole walks and compares the resulting lines, final-break flag
 * and changed flag with literal tables. Three builders fill the settings for an insert at a word,
 * into lines or into the document; a table row pairs such settings with a document, and RunCases
 * hands the rows to ExpectWalk. Two tests bypass the walk and call the operation on a LineBuffer
 * with a hand-made WalkState, so they can check what it leaves in that state: whether the walk is
 * to end, and how many lines to step.
 */
#include "walk_test_support.h"
#include "core/insert_ops.h"
#include "core/line_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The number of lines in text picks the behaviour: one line goes in at every occurrence within a
// line, several lines split the line at its first occurrence only. A text of one empty string is
// still one line, so it takes the first path and counts as an edit although nothing visible
// changes.
InsertSettings AtWord(std::u16string word, bool before, Lines text)
{
    InsertSettings settings;
    settings.InsertMode = InsertMode::InsertAtWord;
    settings.AnchorWord = std::move(word);
    settings.InsertBefore = before;
    settings.InsertText = std::move(text);
    return settings;
}

// The text goes into InsertLineText, a single string, and not into InsertText, the list of lines
// the other two builders fill. skipEmpty defaults to true, so a case about blank lines being
// edited has to pass false.
InsertSettings IntoLine(InsertFrom from, int position, std::u16string text, bool skipEmpty = true)
{
    InsertSettings settings;
    // The mode is the same one IntoFile sets. InsertFrom alone tells an insert into the lines
    // (LineHead, LineEnd) from a single insert into the document (FileTop, FileBottom), so a
    // mismatched from would test the other rule.
    settings.InsertMode = InsertMode::InsertAtPosition;
    settings.InsertFrom = from;
    settings.InsertPosition = position;
    settings.InsertLineText = std::move(text);
    settings.SkipEmptyLines = skipEmpty;
    return settings;
}

// Position is 1-based and counted in lines. Values beyond either end are valid and are held at
// that end, so 100 in a document of five lines appends from the top and goes on top from the
// bottom.
InsertSettings IntoFile(InsertFrom from, int position, Lines text)
{
    InsertSettings settings;
    settings.InsertMode = InsertMode::InsertAtPosition;
    settings.InsertFrom = from;
    settings.InsertPosition = position;
    settings.InsertText = std::move(text);
    return settings;
}

// The two break flags say whether the last line ends with a break, which the lists of lines cannot
// show. changed is given separately instead of being derived from before and after, because an
// insert that leaves the text equal still counts as a change.
struct Case {
    const char* name;
    Lines before;
    bool beforeBreak;
    InsertSettings settings;
    Lines after;
    bool afterBreak;
    bool changed;
};

void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        ExpectWalk(c.name, c.before, c.beforeBreak, c.settings, c.after, c.afterBreak, c.changed);
}

// Occurrences are taken from left to right without overlap, and the search goes on behind the
// matched word. In aaa the word aa matches at 0 and uses up two letters; the single a left over
// cannot match, so one X goes in. Inserted text is not searched: ab put before the ab in xaby
// gives xababy, where a search that looked at its own insertions could go on without end.
TEST(InsertAtAnchorWord, OneLineTextAtEveryOccurrence)
{
    RunCases({
        {"before the word", {u"say hi there"}, true, AtWord(u"hi", true, {u"<"}), {u"say <hi there"}, true, true},
        {"behind the word", {u"say hi there"}, false, AtWord(u"hi", false, {u">"}), {u"say hi> there"}, false, true},
        {"twice in a line", {u"hi and hi"}, false, AtWord(u"hi", true, {u"["}), {u"[hi and [hi"}, false, true},
        {"two equal letters in three", {u"aaa"}, false, AtWord(u"aa", true, {u"X"}), {u"Xaaa"}, false, true},
        {"two equal letters behind", {u"aaa"}, false, AtWord(u"aa", false, {u"X"}), {u"aaXa"}, false, true},
        {"inserted word not searched again", {u"xaby"}, false, AtWord(u"ab", true, {u"ab"}), {u"xababy"}, false, true},
        {"case-sensitive", {u"Hi HI hI"}, true, AtWord(u"hi", true, {u"<"}), {u"Hi HI hI"}, true, false},
        {"empty text still counts as a change", {u"a hi"}, false, AtWord(u"hi", true, {u""}), {u"a hi"}, false, true},
        {"only lines holding the word", {u"one", u"hi", u"two"}, true, AtWord(u"hi", false, {u"!"}),
         {u"one", u"hi!", u"two"}, true, true},
        {"no line holds the word", {u"one", u"two"}, true, AtWord(u"hi", false, {u"!"}), {u"one", u"two"}, true, false},
        // The word is searched for in the line, never the line in the word.
        {"line inside the word is no match", {u"hel", u"hello"}, false, AtWord(u"hello", true, {u"*"}),
         {u"hel", u"*hello"}, false, true},
        {"whole line is the word", {u"hello"}, false, AtWord(u"hello", false, {u"*"}), {u"hello*"}, false, true},
    });
}

// The line is cut at the first occurrence. The first new line is joined to the text left of the
// cut, the last to the text right of it, and those between stand alone. Putting X and Y before w
// in "a w b w c" cuts behind "a " and gives "a X" and "Yw b w c"; behind the word the cut falls
// one character later and gives "a wX" and "Y b w c".
TEST(InsertAtAnchorWord, SeveralLinesSplitAtFirstOccurrence)
{
    // After a split the walk has to pass exactly the lines it made. Stepping too little would find
    // the word again in new lines such as w1 and w2w b and split them over and over; stepping too
    // far would miss the second line of the document w, w, which must also become 1 and 2w.
    RunCases({
        {"two lines before, second occurrence untouched", {u"a w b w c"}, true, AtWord(u"w", true, {u"X", u"Y"}),
         {u"a X", u"Yw b w c"}, true, true},
        {"two lines behind, second occurrence untouched", {u"a w b w c"}, true, AtWord(u"w", false, {u"X", u"Y"}),
         {u"a wX", u"Y b w c"}, true, true},
        {"three lines before, word at line start", {u"w rest"}, false, AtWord(u"w", true, {u"1", u"2", u"3"}),
         {u"1", u"2", u"3w rest"}, false, true},
        {"three lines behind, word at line end", {u"rest w"}, false, AtWord(u"w", false, {u"1", u"2", u"3"}),
         {u"rest w1", u"2", u"3"}, false, true},
        {"following line examined too", {u"w", u"w"}, false, AtWord(u"w", true, {u"1", u"2"}),
         {u"1", u"2w", u"1", u"2w"}, false, true},
        {"new lines holding the word are not examined", {u"a w b", u"c"}, true, AtWord(u"w", true, {u"w1", u"w2"}),
         {u"a w1", u"w2w b", u"c"}, true, true},
        {"last line split ends the document", {u"x", u"a w"}, false, AtWord(u"w", false, {u"1", u"", u"3"}),
         {u"x", u"a w1", u"", u"3"}, false, true},
        {"line after a split still edited", {u"w", u"no", u"xw"}, true, AtWord(u"w", false, {u"1", u"2"}),
         {u"w1", u"2", u"no", u"xw1", u"2"}, true, true},
    });
}

// From the head, position p puts the text before character p, and a position past the end appends.
// From the end, p - 1 characters stay behind the text: in ten digits, position 3 gives index 10 -
// 3 + 1 = 8, just before 89. That index is held at 0 when p is larger than the length plus 1, so
// position 50 puts the text first.
TEST(InsertIntoLine, FromHeadAndFromEnd)
{
    RunCases({
        {"head position 1", {u"abc", u"", u"de"}, true, IntoLine(InsertFrom::LineHead, 1, u"T"),
         {u"Tabc", u"", u"Tde"}, true, true},
        {"head position 3", {u"abcdef"}, false, IntoLine(InsertFrom::LineHead, 3, u"T"), {u"abTcdef"}, false, true},
        {"head position just past the end", {u"abc"}, false, IntoLine(InsertFrom::LineHead, 4, u"T"), {u"abcT"}, false, true},
        {"head position 50 appends", {u"0123456789"}, false, IntoLine(InsertFrom::LineHead, 50, u"T"),
         {u"0123456789T"}, false, true},
        {"end position 1 appends", {u"abc", u"de"}, true, IntoLine(InsertFrom::LineEnd, 1, u"T"), {u"abcT", u"deT"}, true, true},
        {"end position 3 before last two", {u"0123456789"}, false, IntoLine(InsertFrom::LineEnd, 3, u"T"),
         {u"01234567T89"}, false, true},
        {"end position equal to length plus 1", {u"abc"}, false, IntoLine(InsertFrom::LineEnd, 4, u"T"), {u"Tabc"}, false, true},
        {"end position 50 puts text first", {u"0123456789"}, false, IntoLine(InsertFrom::LineEnd, 50, u"T"),
         {u"T0123456789"}, false, true},
        {"leading spaces count as characters", {u"  x"}, false, IntoLine(InsertFrom::LineHead, 2, u"T"), {u" T x"}, false, true},
    });
}

// With skipping off, a blank line is measured from the head even when the settings say LineEnd.
// Two spaces with end position 1 become T and two spaces, where a line with visible text would
// have T appended; three tabs with end position 2 take T at index 1. A position beyond the blanks
// still appends, as 9 does on two spaces.
TEST(InsertIntoLine, EmptyLines)
{
    // Blank covers the empty line and lines made up of spaces, tabs or control characters such as
    // 0x01 and 0x1f. When every line is skipped, the walk reports no change.
    RunCases({
        {"skipped: empty, spaces and tabs", {u"", u"  ", u"\t \t", u"x"}, false, IntoLine(InsertFrom::LineEnd, 1, u"T", true),
         {u"", u"  ", u"\t \t", u"xT"}, false, true},
        {"skipped everywhere leaves document unchanged", {u"", u" \t"}, true, IntoLine(InsertFrom::LineHead, 1, u"T", true),
         {u"", u" \t"}, true, false},
        {"not skipped: empty line becomes the text", {u""}, false, IntoLine(InsertFrom::LineEnd, 5, u"T", false),
         {u"T"}, false, true},
        {"not skipped: end position 1 counted from head", {u"  "}, false, IntoLine(InsertFrom::LineEnd, 1, u"T", false),
         {u"T  "}, false, true},
        {"not skipped: end position 2 counted from head", {u"\t\t\t"}, false, IntoLine(InsertFrom::LineEnd, 2, u"T", false),
         {u"\tT\t\t"}, false, true},
        {"not skipped: head position past the spaces", {u"  "}, false, IntoLine(InsertFrom::LineHead, 9, u"T", false),
         {u"  T"}, false, true},
        {"control characters count as blank", {u"\x01\x1f "}, false, IntoLine(InsertFrom::LineHead, 1, u"T", true),
         {u"\x01\x1f "}, false, false},
    });
}

TEST(InsertLinesIntoFile, FromTopAndFromBottom)
{
    const Lines five = {u"1", u"2", u"3", u"4", u"5"};
    const Lines block = {u"A", u"B"};
    // The insert index from the bottom is the line count minus p plus 1, not below 0: of five
    // lines, position 2 gives index 4 and leaves one line after the block, position 6 gives 0. The
    // final-break flag carries over unchanged even where the block becomes the new end of the
    // document.
    RunCases({
        {"top position 1", five, true, IntoFile(InsertFrom::FileTop, 1, block), {u"A", u"B", u"1", u"2", u"3", u"4", u"5"}, true, true},
        {"top position 3", five, true, IntoFile(InsertFrom::FileTop, 3, block), {u"1", u"2", u"A", u"B", u"3", u"4", u"5"}, true, true},
        {"top position 6 appends", five, false, IntoFile(InsertFrom::FileTop, 6, block),
         {u"1", u"2", u"3", u"4", u"5", u"A", u"B"}, false, true},
        {"top position 100 appends", five, true, IntoFile(InsertFrom::FileTop, 100, block),
         {u"1", u"2", u"3", u"4", u"5", u"A", u"B"}, true, true},
        {"bottom position 1 appends", five, false, IntoFile(InsertFrom::FileBottom, 1, block),
         {u"1", u"2", u"3", u"4", u"5", u"A", u"B"}, false, true},
        {"bottom position 2 keeps one line after", five, true, IntoFile(InsertFrom::FileBottom, 2, block),
         {u"1", u"2", u"3", u"4", u"A", u"B", u"5"}, true, true},
        {"bottom position 5 second from top", five, true, IntoFile(InsertFrom::FileBottom, 5, block),
         {u"1", u"A", u"B", u"2", u"3", u"4", u"5"}, true, true},
        {"bottom position 6 on top", five, true, IntoFile(InsertFrom::FileBottom, 6, block),
         {u"A", u"B", u"1", u"2", u"3", u"4", u"5"}, true, true},
        {"bottom position 100 on top", five, true, IntoFile(InsertFrom::FileBottom, 100, block),
         {u"A", u"B", u"1", u"2", u"3", u"4", u"5"}, true, true},
        {"inserted once although the block holds many lines", {u"x"}, false, IntoFile(InsertFrom::FileTop, 1, {u"", u"y", u"z"}),
         {u"", u"y", u"z", u"x"}, false, true},
        {"one empty line document", {u""}, true, IntoFile(InsertFrom::FileBottom, 1, {u"A"}), {u"", u"A"}, true, true},
    });
}

// A document with no lines differs from one holding a single empty line, which does receive text
// in the table above. The two line inserts pass false for skipEmpty, so the blank-line rule cannot
// be what keeps their text out.
TEST(ApplyInsertTask, EmptyDocumentNeverReceivesText)
{
    const InsertSettings everyMode[] = {
        AtWord(u"w", true, {u"A"}),
        AtWord(u"w", false, {u"A", u"B"}),
        IntoLine(InsertFrom::LineHead, 1, u"T", false),
        IntoLine(InsertFrom::LineEnd, 1, u"T", false),
        IntoFile(InsertFrom::FileTop, 1, {u"A"}),
        IntoFile(InsertFrom::FileBottom, 1, {u"A"}),
        IntoFile(InsertFrom::FileBottom, 100, {u"A", u"B"}),
    };
    std::vector<Case> cases;
    for (const InsertSettings& settings : everyMode)
        cases.push_back({"empty document", {}, false, settings, {}, false, false});
    RunCases(cases);
}

// Called directly, without the walk's guard, the whole-document insert still refuses an empty document.
TEST(InsertLinesIntoFile, EndsWalkAndLeavesEmptyDocumentAlone)
{
    LineBuffer buffer;
    EditTask task;
    task.insert = IntoFile(InsertFrom::FileTop, 1, {u"A"});
    WalkState state;
    InsertLinesIntoFile(buffer, task, state);
    EXPECT_EQ(buffer.count(), 0u);
    EXPECT_FALSE(state.DocumentChanged);
    // The operation does the whole document in one call, so it ends the walk even when it inserted
    // nothing; otherwise it would be called again for a following line.
    EXPECT_TRUE(state.endWalk);
}

// LineStep is the number of lines the current line has become, so adding it to the index lands on
// the first original line behind them. The split line's two halves are shared by the first and
// last text line, so the result is the text's line count and not one more. "w w" with four lines
// still gives 4, because the second w does not split.
TEST(InsertAtAnchorWord, LineStepIsTheNumberOfLinesMade)
{
    struct StepCase { const char* name; Lines text; const char16_t* line; std::size_t step; };
    const StepCase cases[] = {
        {"no word", {u"A", u"B", u"C"}, u"none", 1},
        {"one line", {u"A"}, u"a w", 1},
        {"two lines", {u"A", u"B"}, u"a w", 2},
        {"four lines", {u"A", u"B", u"C", u"D"}, u"w w", 4},
    };
    for (const StepCase& c : cases) {
        LineBuffer buffer({u"before", c.line, u"after"}, false);
        EditTask task;
        task.insert = AtWord(u"w", true, c.text);
        WalkState state;
        // The operation works on the middle line. The lines around it act as sentinels: an insert
        // at a wrong index or an overwritten neighbour shows in the first or last line.
        state.index = 1;
        InsertAtAnchorWord(buffer, task, state);
        EXPECT_EQ(state.LineStep, c.step) << c.name;
        EXPECT_EQ(buffer.line(0), u"before") << c.name;
        EXPECT_EQ(buffer.line(buffer.count() - 1), u"after") << c.name;
        EXPECT_EQ(buffer.count(), 2 + c.step) << c.name;
    }
}

}  // namespace
