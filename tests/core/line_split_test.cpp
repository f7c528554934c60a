#include "core/line_split.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::size_t NaiveLineCount(const std::string& text)
{
    std::size_t lines = 0;
    // A CR counts only when no LF follows it, so a pair is counted once, at its LF. Text behind
    // the last break adds one more line below: a, CR, b has one break and two lines.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    return lines + (!text.empty() && text.back() != '\n' && text.back() != '\r' ? 1 : 0);
}

TEST(LineSplit, CountsLinesAsTheBufferSplitsThem)
{
    const struct {
        std::string text;
        std::size_t lines;
    } cases[] = {
        {"", 0},          {"a", 1},           {"a\n", 1},          {"\n", 1},
        {"\r\n", 1},      {"\r\r\n", 2},      {"a\rb", 2},         {"a\n\nb", 3},
        {"1234567\r\n", 1},                   // the pair across the eight-byte boundary
        {"12345678\r\n", 1}, {"1234567\r\r\n", 2}, {"1234567\rx", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(LineSplit, WordAtATimeScansAgreeWithByteAtATimeOnes)
{
    std::mt19937 random(7);
    const char alphabet[] = {'a', '\r', '\n', '\x8d', '\x8a'};
    for (int round = 0; round < 3000; ++round) {
        // Past 64 bytes too: lines are counted 64 bytes at a time, then 8, then one.
        std::string text(random() % (round % 2 == 0 ? 70 : 300), 'a');
        for (char& byte : text)
            byte = alphabet[random() % std::size(alphabet)];
        ASSERT_EQ(CountLines(text), NaiveLineCount(text)) << testing::PrintToString(text);
        const char* end = text.data() + text.size();
        for (std::size_t from = 0; from <= text.size(); ++from) {
            const std::size_t expected = text.find_first_of("\r\n", from);
            const char* found = NextBreakByte(text.data() + from, end);
            ASSERT_EQ(found, expected == std::string::npos ? end : text.data() + expected)
                << testing::PrintToString(text) << " from " << from;
        }
        const std::size_t from = random() % (text.size() + 1);
        for (std::size_t until = from; until <= text.size(); ++until) {
            const std::size_t expected = until == from ? std::string::npos : text.find_last_of("\r\n", until - 1);
            const char* found = LastBreakByte(text.data() + from, text.data() + until);
            ASSERT_EQ(found, expected == std::string::npos || expected < from ? nullptr : text.data() + expected)
                << testing::PrintToString(text) << " from " << from << " until " << until;
        }
    }
}

}  // namespace
