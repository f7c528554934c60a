#include "tests/core/document_find_support.h"

using namespace document_find_test;

TEST(DocumentFindMatchOptions, TheFindMatchesWithTheOptionsTheReplaceUses)
{
    struct Case {
        const char* name;
        EditTask task;
        std::u16string line;
        std::vector<Found> expected;
    };
    const std::vector<Case> cases = {
        {"any letter case", Words(u"Straße", {}, Options(false, false, false)), u"STRASSE straße STRAẞE",
         {{1, 8, 15}, {1, 16, 24}}},
        {"whole words", Words(u"foo", {}, Options(false, true, true)), u"foo food afoo foo_ foo",
         {{1, 0, 3}, {1, 19, 22}}},
        {"a pattern", Words(u"o+", {}, Options(true, true, false)), u"foo boo", {{1, 1, 3}, {1, 5, 7}}},
        {"a pattern's matches from the left, each box its own", Words(u"a+", u"b|ab", Options(true, true, false)),
         u"aab ab b", {{1, 0, 2}, {1, 2, 3}, {1, 4, 5}, {1, 5, 6}, {1, 7, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindInLines({c.line}, c.task).matches, c.expected);
    }
}
