#include "tests/core/document_find_support.h"

#include <random>

using namespace document_find_test;

TEST(DocumentFind, MatchesAreTakenFromTheLeftWithoutOverlapAndWithTheReplacesOptions)
{
    struct Case {
        const char* name;
        EditTask task;
        std::u16string line;
        std::vector<Found> expected;
    };
    const std::vector<Case> cases = {
        {"two boxes interleave", Words(u"ab", u"bc"), u"abcbc", {{1, 0, 2}, {1, 3, 5}}},
        {"a tie goes to the first box", Words(u"a", u"ab"), u"ab ab", {{1, 0, 1}, {1, 3, 4}}},
        {"a later box's match inside an earlier one is not told", Words(u"abc", u"b"), u"abcb",
         {{1, 0, 3}, {1, 3, 4}}},
        {"every occurrence, not only the replace's first", Words(u"aa"), u"aaaaa", {{1, 0, 2}, {1, 2, 4}}},
        {"columns count the line's UTF-8 bytes", Words(u"x"), u"é😀x\xD800x",
         {{1, 6, 7}, {1, 10, 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Found> expected = c.expected;
        for (Found& found : expected)
            std::get<0>(found) = 2;
        EXPECT_EQ(FindInLines({u"-", c.line}, c.task).matches, expected);
    }
}

TEST(DocumentFind, EveryPageFindsWithTheBoxesItsReplaceReads)
{
    TextSettings oldText;
    oldText.OldText = {u"b"};
    TextSettings range;
    range.TextMode = TextMode::ReplaceRangeMode;
    range.RangeFrom = u"<";
    range.RangeTo = u">";
    LineSettings terms;
    terms.LineTerm1 = u"b";
    InsertSettings anchor;
    anchor.InsertMode = InsertMode::InsertAtWord;
    anchor.AnchorWord = u"b";
    const std::vector<std::u16string> lines = {u"a<b>b"};
    EXPECT_EQ(FindInLines(lines, PageTask(oldText)).matches, (std::vector<Found>{{1, 2, 3}, {1, 4, 5}}));
    EXPECT_EQ(FindInLines(lines, PageTask(range)).matches, (std::vector<Found>{{1, 1, 2}, {1, 3, 4}}));
    EXPECT_EQ(FindInLines(lines, PageTask(terms)).matches, (std::vector<Found>{{1, 2, 3}, {1, 4, 5}}));
    EXPECT_EQ(FindInLines(lines, PageTask(anchor)).matches, (std::vector<Found>{{1, 2, 3}, {1, 4, 5}}));
}

TEST(DocumentFind, ATaskWithoutAOneLineFindTextHasNoFind)
{
    WordSettings length;
    length.WordMode = WordMode::LengthInLine;
    TextSettings twoLines;
    twoLines.OldText = {u"a", u"b"};
    InsertSettings position;
    position.InsertMode = InsertMode::InsertAtPosition;
    for (const EditTask& task : {Words({}, {}), PageTask(length), PageTask(twoLines), PageTask(position), EditTask{}}) {
        const auto compiled = CompileTaskFinds(task);
        EXPECT_FALSE(DocumentFind::ForTask(task, std::get<CompiledTaskFinds>(compiled)).has_value());
    }
}

TEST(DocumentFind, ALineOfManyMatchesIsToldInPartsOfAtMostTheLimit)
{
    const std::vector<std::u16string> lines = {u"x x x x x"};
    for (const auto& [limit, parts] : std::vector<std::pair<std::size_t, std::vector<std::size_t>>>{
             {1, {1, 1, 1, 1, 1}}, {4, {4, 1}}, {5, {5}}, {6, {5}}}) {
        SCOPED_TRACE(limit);
        LineBuffer buffer(lines, false);
        const FindResult found = FindIn(buffer, Words(u"x"), limit);
        EXPECT_EQ(found.partSizes, parts);
        EXPECT_EQ(found.matches.size(), 5u);
        EXPECT_EQ(std::get<1>(found.matches.back()), 8u);
        EXPECT_EQ(found.outcome.matches, 5u);
        EXPECT_EQ(found.outcome.lines, 1u);
        for (const std::string& text : found.texts)
            EXPECT_EQ(text, "x x x x x");
    }
}

TEST(DocumentFind, TheByteGateSkipsNoMatchAtAnyWindowSizeAndPassedLinesAreLetGo)
{
    // Lines are let go 256 at a time, and the rest at the end.
    for (int lineCount : {200, 255, 256, 257, 513}) {
        std::string bytes;
        std::vector<std::u16string> lines;
        for (int i = 0; i < lineCount; ++i) {
            std::string line = i % 7 == 0 ? "needle at start" : i % 5 == 0 ? "ends with needle" : "plain line";
            if (i % 11 == 0 || i == lineCount - 1)
                line += " and needleneedle";
            bytes += line + (i % 3 == 0 ? "\r\n" : "\n");
            lines.emplace_back(line.begin(), line.end());
        }
        LineBuffer wide(lines, true);
        const FindResult expected = FindIn(wide, Words(u"needle"));
        ASSERT_GT(expected.matches.size(), std::size_t(lineCount) / 4);
        EXPECT_EQ(std::get<0>(expected.matches.back()), std::size_t(lineCount));
        for (std::size_t window : {std::size_t(1), std::size_t(5), std::size_t(6), std::size_t(7), std::size_t(64),
                                   kGateWindowBytes}) {
            SCOPED_TRACE(std::to_string(lineCount) + " lines, window " + std::to_string(window));
            LineBuffer buffer = ByteBuffer(bytes);
            const FindResult found = FindIn(buffer, Words(u"needle"), kMatchesAtOnce, window);
            EXPECT_EQ(found.matches, expected.matches);
            EXPECT_EQ(buffer.released(), std::size_t(lineCount));
        }
    }
}

// Quiet stretches go unsplit: rare finds among long runs of lines of every break, a find
// text's first bytes at a stretch's end, and a find right after a CR of a CR LF.
TEST(DocumentFind, QuietStretchesPassedWholeLoseNoMatchAndKeepLineNumbers)
{
    std::mt19937 random(34);
    static const char* const breaks[] = {"\n", "\r\n", "\r"};
    for (int round = 0; round < 40; ++round) {
        std::string bytes;
        std::vector<std::u16string> lines;
        const int lineCount = 1 + static_cast<int>(random() % 600);
        for (int i = 0; i < lineCount; ++i) {
            // Never empty: an empty line's LF after a CR break would read as one CR LF.
            std::string line(1 + random() % 40, 'x');
            const unsigned roll = random() % 50;
            if (roll == 0)
                line += "needle";
            else if (roll == 1)
                line = "needle" + line;
            else if (roll == 2)
                line += "needl";  // a part of the find text at a line's end
            lines.emplace_back(line.begin(), line.end());
            bytes += line;
            if (i + 1 < lineCount || random() % 2)
                bytes += breaks[round % 4 == 3 ? random() % 3 : round % 3];
        }
        LineBuffer wide(lines, true);
        const FindResult expected = FindIn(wide, Words(u"needle"));
        for (std::size_t window : {std::size_t(1), std::size_t(5), std::size_t(6), std::size_t(7), std::size_t(100),
                                   kGateWindowBytes}) {
            SCOPED_TRACE("round " + std::to_string(round) + ", window " + std::to_string(window));
            LineBuffer buffer = ByteBuffer(bytes);
            const FindResult found = FindIn(buffer, Words(u"needle"), kMatchesAtOnce, window);
            EXPECT_EQ(found.matches, expected.matches);
            EXPECT_EQ(found.outcome.lines, expected.outcome.lines);
            // Bytes without the find text are not walked at all.
            if (bytes.find("needle") != std::string::npos) {
                EXPECT_EQ(buffer.released(), std::size_t(lineCount));
            }
        }
    }
}

TEST(DocumentFind, AStopEndsTheFindBeforeTheRestOfTheLines)
{
    std::vector<std::u16string> lines(5000, u"x");
    LineBuffer buffer(lines, true);
    StopAfter host(1);
    const FindResult found = FindIn(buffer, Words(u"x"), kMatchesAtOnce, kGateWindowBytes, &host);
    EXPECT_TRUE(found.outcome.stopped);
    EXPECT_GT(found.matches.size(), 0u);
    EXPECT_LT(found.matches.size(), lines.size());
}

TEST(DocumentFind, Utf8FormOfLoneSurrogatesAndPairs)
{
    const std::u16string text = u"a\xDC00😀\xD83D";
    std::string utf8;
    AppendUtf8(utf8, text);
    EXPECT_EQ(utf8, "a\xEF\xBF\xBD\xF0\x9F\x98\x80\xEF\xBF\xBD");
    EXPECT_EQ(Utf8Size(text), utf8.size());
}
