#include "core/line_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::u16string> Lines(const LineBuffer& buffer) { return buffer.lines(); }

TEST(LineBuffer, InsertAppendsAtCountAndIgnoresPastIt)
{
    LineBuffer buffer({u"a", u"b"}, false);
    buffer.insertLine(2, u"c");
    buffer.insertLine(5, u"x");
    buffer.insertLine(0, u"z");
    EXPECT_EQ(Lines(buffer), (std::vector<std::u16string>{u"z", u"a", u"b", u"c"}));
    EXPECT_FALSE(buffer.EndsWithBreak());
}

TEST(LineBuffer, EditingALoadedDocumentKeepsTheOtherLines)
{
    LineBuffer buffer({u"a", u"b", u"c"}, true);
    buffer.removeLine(0);
    EXPECT_EQ(Lines(buffer), (std::vector<std::u16string>{u"b", u"c"}));
    LineBuffer inserted({u"a", u"b"}, true);
    inserted.insertLine(1, u"x");
    EXPECT_EQ(Lines(inserted), (std::vector<std::u16string>{u"a", u"x", u"b"}));
}

TEST(LineBuffer, EndsWithBreakRules)
{
    LineBuffer buffer({u"a", u"b"}, false);
    buffer.setLine(1, u"bb");
    buffer.removeLine(0);
    EXPECT_FALSE(buffer.EndsWithBreak()) << "removing a line that is not last keeps the flag";

    buffer.insertLine(1, u"c");
    buffer.removeLine(1);
    EXPECT_TRUE(buffer.EndsWithBreak()) << "removing the last line of several sets the flag";

    buffer.removeLine(0);
    EXPECT_EQ(buffer.count(), 0u);
    EXPECT_FALSE(buffer.EndsWithBreak()) << "an empty buffer has no text at all";

    buffer.insertLine(0, u"n");
    EXPECT_TRUE(buffer.EndsWithBreak()) << "inserting into an empty buffer sets the flag";
}

// Random edits against a plain vector twin catch gap bookkeeping faults.
TEST(LineBuffer, RandomEditsMatchVectorTwin)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        // Half the runs start from a loaded document, whose gap starts empty.
        std::vector<std::u16string> twin;
        if (seed % 2 == 0)
            for (int i = 0; i < 50; ++i)
                twin.push_back(std::u16string(1 + i % 4, static_cast<char16_t>(u'A' + i % 26)));
        LineBuffer buffer(twin, true);
        for (int step = 0; step < 2000; ++step) {
            const std::u16string text(1 + random() % 3, static_cast<char16_t>(u'a' + step % 26));
            const std::size_t size = twin.size();
            switch (random() % 3) {
            case 0: {
                const std::size_t at = random() % (size + 1);
                buffer.insertLine(at, text);
                twin.insert(twin.begin() + static_cast<long>(at), text);
                break;
            }
            case 1:
                if (size > 0) {
                    const std::size_t at = random() % size;
                    buffer.removeLine(at);
                    twin.erase(twin.begin() + static_cast<long>(at));
                }
                break;
            default:
                if (size > 0) {
                    const std::size_t at = random() % size;
                    buffer.setLine(at, text);
                    twin[at] = text;
                }
            }
            ASSERT_EQ(buffer.count(), twin.size()) << "seed " << seed << " step " << step;
        }
        EXPECT_EQ(Lines(buffer), twin) << "seed " << seed;
    }
}

}  // namespace

TEST(LineBuffer, SetLineTakesAViewOfAnotherLineOfTheSameBuffer)
{
    // Shorter texts are written in the line's own place, longer ones elsewhere; a
    // view of a neighbour must be read whole either way.
    LineBuffer buffer({u"abc", u"de", u"fghij"}, true);
    buffer.setLine(0, buffer.line(1));
    buffer.setLine(1, buffer.line(2));
    buffer.setLine(2, buffer.line(0));
    buffer.setLine(0, buffer.line(1));
    buffer.setLine(1, buffer.line(1).substr(2));
    EXPECT_EQ(Lines(buffer), (std::vector<std::u16string>{u"fghij", u"hij", u"de"}));
}
