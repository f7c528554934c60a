#include "core/literal_replace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>
#include <string>

namespace {

// The plain form: std::string's own find, left to right, without overlap.
std::string NaiveReplace(const std::string& text, const std::string& oldWord, const std::string& newWord, bool every)
{
    std::string out;
    std::size_t done = 0;
    for (std::size_t at = text.find(oldWord); at != std::string::npos; at = text.find(oldWord, done)) {
        out += text.substr(done, at - done) + newWord;
        done = at + oldWord.size();
        if (!every)
            break;
    }
    return out + text.substr(done);
}

TEST(LiteralReplace, AgreesWithThePlainFormOnBothSidesOfTheMeasuredLength)
{
    // Texts measured before their rewrite and texts that are not give the same result;
    // a replacement longer than its find is where the measure matters.
    std::mt19937 random(7);
    const std::string words[] = {"a", "ab", "aba", "bb", "abcabc"};
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 40, 'a');
        for (char& c : text)
            c = "abc"[random() % 3];
        const std::string& oldWord = words[random() % std::size(words)];
        const std::string newWord(random() % 6, 'N');
        for (Occurrences occurrences : {Occurrences::First, Occurrences::Every}) {
            const bool every = occurrences == Occurrences::Every;
            const std::string expected = NaiveReplace(text, oldWord, newWord, every);
            const bool found = text.find(oldWord) != std::string::npos;
            for (std::size_t measureFrom : {std::size_t{0}, std::size_t{1}, text.size() - std::min<std::size_t>(1, text.size()),
                                            text.size(), text.size() + 1, kMeasureBeforeRewriteUnits}) {
                std::string result = "untouched";
                const bool changed = ReplaceLiteral(std::string_view(text), std::string_view(oldWord),
                                                    std::string_view(newWord), result, occurrences, measureFrom);
                ASSERT_EQ(changed, found) << text << " / " << oldWord;
                ASSERT_EQ(result, found ? expected : "untouched") << text << " / " << oldWord << " -> " << newWord
                                                                  << ", measured from " << measureFrom;
            }
        }
    }
}

TEST(LiteralReplace, AMeasuredTextIsWrittenIntoOneAllocationOfItsSize)
{
    // Just below, at and above the length from which a text is measured: a measured one
    // never grows past the room it was given at first.
    for (std::size_t length : {kMeasureBeforeRewriteUnits - 1, kMeasureBeforeRewriteUnits, kMeasureBeforeRewriteUnits + 1}) {
        std::string text(length, 'x');
        for (std::size_t at = 0; at + 2 < length; at += 100)
            text.replace(at, 2, "ab");
        std::string result;
        ASSERT_TRUE(ReplaceLiteral(std::string_view(text), std::string_view("ab"), std::string_view("ABC"), result));
        EXPECT_EQ(result, NaiveReplace(text, "ab", "ABC", true)) << length;
        if (length >= kMeasureBeforeRewriteUnits) {
            EXPECT_LT(result.capacity() - result.size(), 64u) << length << ": one allocation of the exact size";
        }
    }
}

TEST(LiteralReplace, ReadIsToldInOrderNowAndThenAndAtTheEnd)
{
    // Reports every few units, just below, at and above the stretches between finds, so
    // that a long text's pages can go behind the copy and never ahead of it.
    std::mt19937 random(11);
    for (int round = 0; round < 500; ++round) {
        std::string text(random() % 60, 'x');
        for (char& c : text)
            c = "xab"[random() % 3];
        const std::string oldWord = random() % 2 ? "ab" : "a", newWord(random() % 4, 'N');
        for (std::size_t every : {1u, 2u, 3u, 7u, 64u}) {
            std::vector<std::size_t> reads;
            std::string result;
            const bool changed = ReplaceLiteral(std::string_view(text), std::string_view(oldWord),
                                                std::string_view(newWord), result, Occurrences::Every, 0,
                                                [&](std::size_t upTo) { reads.push_back(upTo); }, every);
            if (!changed) {
                EXPECT_TRUE(reads.empty());
                continue;
            }
            EXPECT_EQ(result, NaiveReplace(text, oldWord, newWord, true));
            ASSERT_FALSE(reads.empty());
            EXPECT_EQ(reads.back(), text.size()) << "the whole text is read at the end";
            EXPECT_TRUE(std::is_sorted(reads.begin(), reads.end()));
            for (std::size_t i = 0; i + 1 < reads.size(); ++i)
                EXPECT_LE(reads[i + 1] - reads[i], 2 * every + oldWord.size()) << "a report every few units";
        }
    }
}

}  // namespace
