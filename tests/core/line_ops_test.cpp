/*
 * Runs the rules that replace, keep or drop lines by content, replace a range by position, and
 * clean up empty lines, and compares lines, final break and changed flag with literal tables.
 * Builders fill the settings and can be nested, which lays a clean-up over a content rule. The
 * last two tests call LineWalk with a host that counts yields and raises the stop flag at a chosen
 * one, to pin where within a step a stop takes effect.
 */
#include "walk_test_support.h"
#include "core/line_ops.h"

#include "core/line_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sets the stop flag when the yield with the given 1-based number happens.
class ScriptedHost : public WalkHost {
public:
    // Yields are numbered from 1, because the counter is raised before the comparison, so the
    // default 0 asks for no stop.
    explicit ScriptedHost(int stopAtYield = 0) : stopAtYield_(stopAtYield) {}
    bool StopRequested() const override { return stop_; }
    void Yield() override
    {
        // The flag is raised during the yield and stays up, so a check made any time later still
        // sees it. Nothing in the walk is interrupted by the yield itself.
        if (++yields_ == stopAtYield_)
            stop_ = true;
    }
    int yields() const { return yields_; }

private:
    int stopAtYield_;
    int yields_ = 0;
    bool stop_ = false;
};


// The break flags tell whether the last line ends with a break. Removing the last of several lines
// turns false into true, since the line left behind keeps the break that separated the two; a
// document with no lines has false.
struct Case {
    const char* name;
    Lines before;
    bool breakBefore;
    LineSettings settings;
    Lines after;
    bool breakAfter;
    bool changed;
};

void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        ExpectWalk(c.name, c.before, c.breakBefore, c.settings, c.after, c.breakAfter, c.changed);
}

constexpr LineRule kReplace = LineRule::ReplaceIncluding;
constexpr LineRule kKeep = LineRule::KeepIncluding;
constexpr LineJoin kOr = LineJoin::Or;
constexpr LineJoin kAnd = LineJoin::And;
constexpr LineFrom kFromTop = LineFrom::Top;
constexpr LineFrom kFromBottom = LineFrom::Bottom;

// Under Or an empty term takes no part, instead of matching every line: with terms "" and b, the
// lines xyz and "" stay. With the replace rule an empty replacement removes the matching line; it
// does not leave an empty one.
LineSettings ByContent(LineRule rule, std::u16string term1, LineJoin join, std::u16string term2, std::u16string replacement = {})
{
    LineSettings settings;
    settings.LineMode = LineMode::LinesByContent;
    settings.LineRule = rule;
    settings.LineTerm1 = std::move(term1);
    settings.LineJoin = join;
    settings.LineTerm2 = std::move(term2);
    settings.LineReplacement = std::move(replacement);
    return settings;
}

// begin is 1-based, and count is the number of lines taken out. newText replaces them whatever its
// own length, so an empty list only deletes.
LineSettings ByPosition(LineFrom from, int begin, int count, Lines newText = {u"a", u"b", u"c"})
{
    LineSettings settings;
    settings.LineMode = LineMode::LinesByPosition;
    settings.LineFrom = from;
    settings.LineBegin = begin;
    settings.LineCount = count;
    settings.LineNewText = std::move(newText);
    return settings;
}

LineSettings WithRemoveEmpty(LineSettings settings)
{
    settings.RemoveEmptyLines = true;
    return settings;
}

LineSettings WithSqueezeEmpty(LineSettings settings)
{
    settings.SqueezeEmptyLines = true;
    return settings;
}

// Switches off the content and position rules, so a clean-up flag wrapped around the result is the
// only thing that can edit the document.
LineSettings CleanUpOnly()
{
    LineSettings settings;
    settings.LineMode = LineMode::LineModeNone;
    return settings;
}

const Lines kTen{u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"};

// These settings would all edit a document made of one empty line. With no lines at all there is
// nothing to examine, so even the insert at position 1 adds nothing and the changed flag stays
// false.
TEST(LineOps, EmptyDocumentIsNeverChanged)
{
    RunCases({
        {"by content, keep rule", {}, false, ByContent(kKeep, u"x", kOr, u""), {}, false, false},
        {"by position with new text", {}, false, ByPosition(kFromTop, 1, 1), {}, false, false},
        {"remove empty lines", {}, false, WithRemoveEmpty(CleanUpOnly()), {}, false, false},
    });
}

// When a line is removed the next one moves up to its index, so that index has to be examined
// again; stepping on after x1 would leave x2 standing. A replaced line is passed over instead: x
// turned into xx still contains x, and looking at it again would not end. Replacing a line with
// equal text still counts as a change.
TEST(LineOps, ReplaceRule)
{
    RunCases({
        {"matching is case-sensitive", {u"Apple", u"apple"}, true, ByContent(kReplace, u"apple", kOr, u"", u"R"),
         {u"Apple", u"R"}, true, true},
        {"or with empty first term", {u"abc", u"xyz", u"b", u""}, true, ByContent(kReplace, u"", kOr, u"b", u"R"),
         {u"R", u"xyz", u"R", u""}, true, true},
        {"or matches either term", {u"x", u"y", u"z"}, false, ByContent(kReplace, u"x", kOr, u"z", u"R"),
         {u"R", u"y", u"R"}, false, true},
        {"and needs both terms", {u"a", u"ab", u"ba", u"b"}, true, ByContent(kReplace, u"a", kAnd, u"b", u"R"),
         {u"a", u"R", u"R", u"b"}, true, true},
        {"a term must occur as one run", {u"a b", u"ab"}, true, ByContent(kReplace, u"ab", kOr, u"", u"R"),
         {u"a b", u"R"}, true, true},
        {"empty replacement removes consecutive matches", {u"keep", u"x1", u"x2", u"x3", u"keep"}, false,
         ByContent(kReplace, u"x", kOr, u""), {u"keep", u"keep"}, false, true},
        {"removing the last line sets the final break", {u"a", u"x"}, false, ByContent(kReplace, u"x", kOr, u""),
         {u"a"}, true, true},
        {"removing every line", {u"x", u"xx"}, true, ByContent(kReplace, u"x", kOr, u""), {}, false, true},
        {"replacement equal to the old text still counts", {u"same", u"other"}, false,
         ByContent(kReplace, u"same", kOr, u"", u"same"), {u"same", u"other"}, false, true},
        {"replacement is not searched again", {u"x", u"y"}, false, ByContent(kReplace, u"x", kOr, u"", u"xx"),
         {u"xx", u"y"}, false, true},
        {"no line matches", {u"a", u"b"}, true, ByContent(kReplace, u"z", kOr, u"y", u"R"), {u"a", u"b"}, true,
         false},
    });
}

// A line goes when the condition as a whole fails, so under And a line with just one of the terms
// is removed. An empty line contains neither term and goes too, although no clean-up flag is set.
TEST(LineOps, KeepRule)
{
    RunCases({
        {"or removes lines with neither term and every empty line", {u"a", u"", u"c", u"b", u"cc", u"ab"}, true,
         ByContent(kKeep, u"a", kOr, u"b"), {u"a", u"b", u"ab"}, true, true},
        {"and keeps only lines with both terms", {u"a", u"ab", u"b", u"bxa"}, false, ByContent(kKeep, u"a", kAnd, u"b"),
         {u"ab", u"bxa"}, false, true},
        {"replacement plays no part", {u"k", u"x"}, false, ByContent(kKeep, u"k", kOr, u"", u"R"), {u"k"}, true,
         true},
        {"every line matches", {u"k1", u"k2"}, false, ByContent(kKeep, u"k", kOr, u""), {u"k1", u"k2"}, false,
         false},
        {"no line matches", {u"a", u"b"}, true, ByContent(kKeep, u"k", kOr, u""), {}, false, true},
    });
}

// A clean-up looks at whatever stands at the index after the content rule has run. In "", x, "", y
// the rule removes x, the second empty line moves up behind the first, and squeezing drops it,
// leaving "" and y. If the rule removed the last line there is nothing at the index any more, and
// the clean-up must not read it.
TEST(LineOps, CleanUps)
{
    // Squeezing keeps the first line of a blank run with its own characters, so a space followed
    // by a tab leaves the line holding the space. The following line need not be empty in the
    // strict sense, only blank.
    RunCases({
        {"remove: spaces, tabs and control characters are empty", {u"a", u" \t", u"", u"\x1f", u"!", u""}, false,
         WithRemoveEmpty(CleanUpOnly()), {u"a", u"!"}, true, true},
        {"remove: nothing empty", {u"a", u" a "}, false, WithRemoveEmpty(CleanUpOnly()), {u"a", u" a "}, false,
         false},
        {"squeeze keeps the first of each run unchanged", {u"", u"", u"x", u" ", u"\t", u"y"}, true,
         WithSqueezeEmpty(CleanUpOnly()), {u"", u"x", u" ", u"y"}, true, true},
        {"squeeze on a document of only empty lines", {u" ", u"\t", u""}, false, WithSqueezeEmpty(CleanUpOnly()),
         {u" "}, true, true},
        {"squeeze: single empty lines stay", {u"", u"x", u" ", u"y"}, false, WithSqueezeEmpty(CleanUpOnly()),
         {u"", u"x", u" ", u"y"}, false, false},
        {"a blank replacement is then removed", {u"x", u"y", u"x"}, true,
         WithRemoveEmpty(ByContent(kReplace, u"x", kOr, u"", u" ")), {u"y"}, true, true},
        {"clean-up looks at the line that moved up", {u"", u"x", u"", u"y"}, false,
         WithSqueezeEmpty(ByContent(kReplace, u"x", kOr, u"")), {u"", u"y"}, false, true},
        {"rule removed the last line, nothing left to clean", {u"a", u"x"}, false,
         WithRemoveEmpty(ByContent(kReplace, u"x", kOr, u"")), {u"a"}, true, true},
        {"keep rule then remove empty lines", {u"k", u"", u" k", u"   "}, false,
         WithRemoveEmpty(ByContent(kKeep, u"k", kOr, u"")), {u"k", u" k"}, true, true},
    });
}

TEST(LineOps, ReplaceLineRange)
{
    RunCases({
        {"top, begin 3, number 2", kTen, true, ByPosition(kFromTop, 3, 2),
         {u"1", u"2", u"a", u"b", u"c", u"5", u"6", u"7", u"8", u"9", u"10"}, true, true},
        {"bottom, begin 1, number 1", kTen, false, ByPosition(kFromBottom, 1, 1),
         {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"a", u"b", u"c"}, true, true},
        {"bottom, begin 10, number 1 is the first line", kTen, false, ByPosition(kFromBottom, 10, 1),
         {u"a", u"b", u"c", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"}, false, true},
        {"bottom, begin 9, number 5 is cut at the top", kTen, false, ByPosition(kFromBottom, 9, 5),
         {u"a", u"b", u"c", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"}, false, true},
        {"bottom, begin 12 puts the new lines on top", kTen, false, ByPosition(kFromBottom, 12, 1),
         {u"a", u"b", u"c", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"}, false, true},
        {"top, begin 11 appends", kTen, false, ByPosition(kFromTop, 11, 3),
         {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"a", u"b", u"c"}, false, true},
        {"top, begin 12 changes nothing yet is marked", kTen, false, ByPosition(kFromTop, 12, 1), kTen, false, true},
        {"top, block past the end, no new text", kTen, false, ByPosition(kFromTop, 9, 5, {}),
         {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"}, true, true},
        {"whole document, no new text", kTen, true, ByPosition(kFromTop, 1, 32000, {}), {}, false, true},
        {"whole document replaced", kTen, false, ByPosition(kFromBottom, 1, 32000), {u"a", u"b", u"c"}, true, true},
        {"clean-up flags are ignored", {u"a", u"", u"b", u""}, false,
         WithRemoveEmpty(ByPosition(kFromTop, 1, 1, {u""})), {u"", u"", u"b", u""}, false, true},
    });
}

TEST(LineOps, StepYieldsTwicePerLine)
{
    LineBuffer buffer({u"a", u"b", u"c"}, false);
    ScriptedHost host;
    // The term z occurs in no line, so nothing is removed and each of the three lines is stepped
    // over once, with one yield from the walk and one from the page.
    LineWalk(buffer, PageTask(ByContent(kReplace, u"z", kOr, u"")), host);
    EXPECT_EQ(host.yields(), 6);
}

TEST(LineOps, StopIsHonouredBeforeTheNextEdit)
{
    struct StopCase {
        const char* name;
        int stopAtYield;  // odd numbers are the walk's own yields, even ones the page's
        std::size_t linesLeft;
        bool changed;
    };
    const std::vector<StopCase> cases{
        {"stop during the walk's yield, caught by the page's check", 1, 5, false},
        {"stop during the page's yield, the step still runs", 2, 4, true},
        {"stop during the walk's yield before the third line", 5, 3, true},
    };
    // No line contains k, so each finished step removes one line. Yields 1 and 2 belong to the
    // first line, 3 and 4 to the second, 5 to the third. A stop at 1 is seen before any removal
    // and leaves five lines; at 2 the page's check has already passed, so that step finishes and
    // leaves four; at 5 two steps are done and three lines remain.
    for (const StopCase& c : cases) {
        LineBuffer buffer({u"1", u"2", u"3", u"4", u"5"}, false);
        ScriptedHost host(c.stopAtYield);
        // The return value tells whether anything was edited before the stop, so an interrupted
        // walk can still return true.
        const bool changed = LineWalk(buffer, PageTask(ByContent(kKeep, u"k", kOr, u"")), host);
        EXPECT_EQ(buffer.count(), c.linesLeft) << c.name;
        EXPECT_EQ(changed, c.changed) << c.name;
    }
}

}  // namespace
