/*
 * Covers the Line kind of Replace task, which removes, keeps or replaces whole lines. One table
 * pairs settings with the text they must produce, the other pairs unusable settings with the
 * message that refuses them. Both are joined to the same shared settings by the fixture's helpers.
 */
#include "cli_harness.h"

#include <string>
#include <vector>

namespace {

using cli_test::CliFixture;

class LineCli : public CliFixture {};

const std::string kLinePage = R"("TaskKind": "Replace", "ReplaceKind": "Line", "MakeBackup": false)";

TEST_F(LineCli, EditsFilesThroughTheLinePage)
{
    const std::vector<cli_test::PageEdit> cases{
        {"keep rule", "a\nkeep 1\n\nb\nkeep 2", R"("LineRule": 1, "LineTerm1": "keep")", "keep 1\r\nkeep 2",
         true},
        {"removed last line leaves a final break", "a\r\nx", R"("LineTerm1": "x")", "a\r\n", true},
        {"squeeze empty lines", "a\n\n \n\t\nb\n", R"("LineMode": "LineModeNone", "SqueezeEmptyLines": true)",
         "a\r\n\r\nb\r\n", true},
        {"nothing empty to remove", "a\nb\n", R"("LineMode": "LineModeNone", "RemoveEmptyLines": true)", "a\nb\n",
         false},
        {"range from the bottom", "1\n2\n3\n",
         R"("LineMode": "LinesByPosition", "LineFrom": 1, "LineCount": 2, "LineNewText": "x\ny\n")",
         "1\r\nx\r\ny\r\n", true},
        {"range past the end is still written", "1\n2\n", R"("LineMode": "LinesByPosition", "LineBegin": 4)",
         "1\r\n2\r\n", true},
    };
    for (const auto& c : cases)
        expectEdit(kLinePage, c);
}

TEST_F(LineCli, RefusesUnusableLineSettings)
{
    // LineJoin 1 needs both terms, so a single one is refused there, while without it one term is
    // enough.
    const std::vector<cli_test::PageRefusal> cases{
        {R"("LineTerm1": "", "LineTerm2": "")", "No words for removing lines!"},
        {R"("LineJoin": 1, "LineTerm1": "a")", "No both words for removing lines!"},
        {R"("LineMode": "LineModeNone")", "No options for removing lines!"},
    };
    for (const auto& c : cases)
        expectRefusal(kLinePage, c);
}

}  // namespace
