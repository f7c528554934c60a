/*
 * Pins down the small text helpers that the editing code and its reference versions build on.
 * Positions count from 1 and 0 means not found, which the search and cutting tests share. The last
 * test covers turning box text into lines and back.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FindPos, Cases)
{
    struct Case { const char16_t* text; const char16_t* pattern; std::size_t expected; };
    // An empty pattern gives 0 as well, so callers can treat every result above 0 as a real
    // occurrence.
    const Case cases[] = {
        {u"abcabc", u"bc", 2}, {u"abc", u"", 0}, {u"", u"a", 0}, {u"abc", u"abcd", 0},
        {u"aBc", u"b", 0}, {u"abc", u"c", 3}, {u"abc", u"abc", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindPos(c.text, c.pattern), c.expected) << "text size " << std::u16string(c.text).size();
}

TEST(FindPosFrom, Cases)
{
    struct Case { std::size_t from; std::size_t expected; };
    // The result counts from the start of the text, not from the start point: searching from 3
    // finds the second bc at 5. A start point of 0 searches the whole text, and one past the end
    // finds nothing.
    const Case cases[] = {
        {3, 5}, {7, 0}, {0, 2},
        {5, 5},  // a match right at the start point is found
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindPosFrom(u"abcabc", u"bc", c.from), c.expected) << "from " << c.from;
}

TEST(SubText, Cases)
{
    struct Case { long long from; long long count; const char16_t* expected; };
    // A start below 1 acts as 1 without shortening the count, so 0 and 2 still give ab. A count
    // past the end is cut off, and a count of zero or less gives an empty text.
    const Case cases[] = {
        {1, 2, u"ab"}, {2, 10, u"bcd"}, {5, 1, u""}, {4, 1, u"d"}, {0, 2, u"ab"},
        {-3, 1, u"a"}, {2, 0, u""}, {2, -1, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubText(u"abcd", c.from, c.count), std::u16string(c.expected)) << c.from << "," << c.count;
}

TEST(ReplaceEvery, Cases)
{
    struct Case { const char16_t* text; const char16_t* oldText; const char16_t* newText; const char16_t* expected; };
    const Case cases[] = {
        {u"a-a-a", u"a", u"bb", u"bb-bb-bb"},
        {u"aaaaa", u"aa", u"b", u"bba"},          // left to right, no overlap
        {u"cat", u"a", u"aa", u"caat"},           // inserted text is not searched again
        {u"abc", u"", u"x", u"abc"},              // empty old text occurs nowhere
        {u"abc", u"x", u"y", u"abc"},
        {u"abc", u"b", u"", u"ac"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceEvery(c.text, c.oldText, c.newText), std::u16string(c.expected));
}

TEST(IsBlankLine, ControlsAndSpacesAreBlank)
{
    EXPECT_TRUE(IsBlankLine(u""));
    EXPECT_TRUE(IsBlankLine(u" \t \x01\x1f"));
    EXPECT_FALSE(IsBlankLine(u" a "));
    // The hex escape takes in all four digits, so this is the single unit U+00A0, the no-break
    // space.
    EXPECT_FALSE(IsBlankLine(u"\x00a0"));
}

TEST(SplitBoxText, BoxRule)
{
    using Lines = std::vector<std::u16string>;
    EXPECT_EQ(SplitBoxText(u""), Lines{});
    EXPECT_EQ(SplitBoxText(u"\n"), Lines{u""});
    // CR LF counts as one break, hence two lines and not four. The outer parentheses are needed
    // because the macro would split its arguments at the comma inside the braces.
    EXPECT_EQ(SplitBoxText(u"\r\n\r\n"), (Lines{u"", u""}));
    EXPECT_EQ(SplitBoxText(u"a\r\nb\rc\nd"), (Lines{u"a", u"b", u"c", u"d"}));
    EXPECT_EQ(SplitBoxText(u"x\nab\n"), (Lines{u"x", u"ab"}));
    // Joining with breaks only between lines would fail here: one empty line would become an empty
    // text and be read back as no lines.
    for (const Lines& lines : {Lines{}, Lines{u""}, Lines{u"", u""}, Lines{u"a", u""}, Lines{u"a", u"b"}})
        EXPECT_EQ(SplitBoxText(JoinBoxLines(lines)), lines);
}

}  // namespace
