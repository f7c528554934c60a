#include "core/match_excerpt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ExcerptAround, ALongLineIsShownAroundTheMatchAndNeverCutInACharacter)
{
    struct Case {
        const char* name;
        std::string line;
        ByteSpan match;
        std::size_t width;
        std::string text;
        ByteSpan shown;
        bool cutBefore, cutAfter;
    };
    const std::string tenX(10, 'x');
    const std::vector<Case> cases = {
        {"a line below the width is whole", "abcMATCHdef", {3, 8}, 12, "abcMATCHdef", {3, 8}, false, false},
        {"a line at the width is whole", "abcMATCHdef", {3, 8}, 11, "abcMATCHdef", {3, 8}, false, false},
        {"a line above it is centred on the match", "abcMATCHdef", {3, 8}, 9, "bcMATCHde", {2, 7}, true, true},
        {"a match at the start takes the room after it", "MATCH" + tenX, {0, 5}, 9, "MATCHxxxx", {0, 5}, false, true},
        {"a match at the end takes the room before it", tenX + "MATCH", {10, 15}, 9, "xxxxMATCH", {4, 9}, true, false},
        {"a match longer than the width is shown from its start", "ab" + tenX + "cd", {2, 12}, 4, "xxxx", {0, 4},
         true, true},
        {"an edge inside a character moves to a whole one", "ééMATCHéé", {4, 9}, 9, "éMATCHé", {2, 7}, true, true},
        {"a four-byte character at the edges", "😀MATCH😀", {4, 9}, 11, "MATCH", {0, 5}, true, true},
        {"a run of continuation bytes is cut after three of them", std::string(8, '\x80') + "MATCH", {8, 13}, 11,
         std::string(3, '\x80') + "MATCH", {3, 8}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MatchExcerpt excerpt = ExcerptAround(c.line, c.match, c.width);
        EXPECT_EQ(excerpt.text, c.text);
        EXPECT_EQ(excerpt.match.begin, c.shown.begin);
        EXPECT_EQ(excerpt.match.end, c.shown.end);
        EXPECT_EQ(excerpt.cutBefore, c.cutBefore);
        EXPECT_EQ(excerpt.cutAfter, c.cutAfter);
        EXPECT_LE(excerpt.text.size(), c.width);
    }
}
