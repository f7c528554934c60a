#include "diff/changed_characters.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Ranges = std::vector<UnitRange>;

// The line without its marked ranges.
std::u16string Unmarked(std::u16string_view line, const Ranges& ranges)
{
    std::u16string kept;
    std::size_t at = 0;
    for (const UnitRange& range : ranges) {
        kept.append(line.substr(at, range.from - at));
        at = range.to;
    }
    return kept.append(line.substr(at));
}

TEST(CharactersChangedTest, MarksTheReplacedWordsOnly)
{
    struct Case {
        const char* name;
        std::u16string before, after;
        Ranges marksBefore, marksAfter;
    };
    const std::vector<Case> cases = {
        {"one word", u"the cat sat", u"the dog sat", {{4, 7}}, {{4, 7}}},
        {"two words apart", u"old and old", u"new and new", {{0, 3}, {8, 11}}, {{0, 3}, {8, 11}}},
        {"a letter added marks its word", u"a colour", u"a colours", {{2, 8}}, {{2, 9}}},
        {"a word inside a word's change", u"function f()", u"fn f()", {{0, 8}}, {{0, 2}}},
        {"punctuation between words", u"x = a.b;", u"x = c.d;", {{4, 7}}, {{4, 7}}},
        {"accented letters are letters, an ellipsis is not",
         u"\u2026caf\u00e9 x",
         u"\u2026CAF\u00c9 x",
         {{1, 5}},
         {{1, 5}}},
        {"a word removed", u"a big cat", u"a cat", {{2, 6}}, {}},
        {"equal letters inside a word stay marked with it", u"x fernwood y", u"x Ashgrove y", {{2, 10}}, {{2, 10}}},
        {"equal lines", u"same", u"same", {}, {}},
        {"from nothing", u"", u"made", {}, {{0, 4}}},
    };
    for (const Case& c : cases) {
        const ChangedCharacters changed = CharactersChanged(c.before, c.after);
        EXPECT_EQ(changed.before, c.marksBefore) << c.name;
        EXPECT_EQ(changed.after, c.marksAfter) << c.name;
    }
}

// Whatever is left unmarked is common to both lines, in order.
TEST(CharactersChangedTest, WhatIsNotMarkedIsCommonOnRandomLines)
{
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    const std::u16string letters = u"ab c\u00e9\t";
    for (int round = 0; round < 300; ++round) {
        std::u16string before, after;
        for (int i = random() % 40; i > 0; --i)
            before += letters[random() % letters.size()];
        after = before;
        for (int edit = random() % 4; edit > 0; --edit) {
            const std::size_t at = random() % (after.size() + 1);
            if (random() % 2)
                after.insert(at, 1 + random() % 3, letters[random() % letters.size()]);
            else if (at < after.size())
                after.erase(at, 1 + random() % 3);
        }
        const ChangedCharacters changed = CharactersChanged(before, after, random() % 2 ? 4 : kCharacterDiffUnits);
        ASSERT_EQ(Unmarked(before, changed.before), Unmarked(after, changed.after)) << "seed " << seed;
        ASSERT_EQ(changed.before.empty() && changed.after.empty(), before == after) << "seed " << seed;
    }
}

// Middles up to the limit are compared letter by letter; longer ones are marked whole.
TEST(CharactersChangedTest, ALongMiddleIsMarkedWhole)
{
    const std::u16string before = u"<old one two old>", after = u"<new one two new>";  // middles of 15
    EXPECT_EQ(CharactersChanged(before, after, 15).before, (Ranges{{1, 4}, {13, 16}}));
    EXPECT_EQ(CharactersChanged(before, after, 14).before, (Ranges{{1, 16}}));
    EXPECT_EQ(CharactersChanged(before, after, 16).after, (Ranges{{1, 4}, {13, 16}}));

    // A line of millions of units with one change costs its length, not its square; a change
    // inside a word that long marks no more than a little of it.
    std::u16string huge(std::size_t(8) << 20, u'.');
    std::u16string changedHuge = huge;
    changedHuge.replace(3'000'000, 3, u"new");
    huge.replace(3'000'000, 3, u"old");
    const ChangedCharacters changed = CharactersChanged(huge, changedHuge);
    EXPECT_EQ(changed.before, (Ranges{{3'000'000, 3'000'003}}));
    std::u16string scattered = huge;
    for (std::size_t at = 0; at < scattered.size(); at += 4096)
        scattered[at] = u'y';
    EXPECT_EQ(CharactersChanged(huge, scattered).before, (Ranges{{0, (scattered.size() - 1) / 4096 * 4096 + 1}}));
    std::u16string word(std::size_t(1) << 20, u'w'), changedWord = word;
    changedWord[1000] = u'W';
    EXPECT_EQ(CharactersChanged(word, changedWord).after, (Ranges{{1000 - 64, 1001 + 64}}));
}

}  // namespace
