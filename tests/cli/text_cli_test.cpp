/*
 * Checks the text replacement page through the whole program, with one table of edits and one of
 * refusals. Each row adds its settings to a shared set of task members, and the fixture's helpers
 * run it and compare the outcome.
 */
#include "cli_harness.h"

#include <string>
#include <vector>

namespace {

using cli_test::CliFixture;

class TextCli : public CliFixture {};

// Holds members without braces, so a row's own members can be joined to them.
const std::string kTextPage = R"("TaskKind": "Replace", "ReplaceKind": "Text", "MakeBackup": false)";

TEST_F(TextCli, EditsFilesThroughTheTextPage)
{
    // A row gives a name, the file before, the settings, the file after and whether it counts as
    // changed. A changed file gets CR LF breaks even if its words stay the same, while an
    // unmatched one keeps its bytes. The j in some raw literals is needed because their JSON holds
    // )" itself.
    const std::vector<cli_test::PageEdit> cases{
        {"new text holding the old text", "ab ab\nab\n", R"("OldText": "ab", "NewText": "x\nab")",
         "x\r\nab ab\r\nx\r\nab\r\n", true},
        {"multi-line old text removed", "1a\nb\nc2", R"("OldText": "a\r\nb\nc\n", "NewText": "")", "1\r\n2", true},
        {"old text equal to new text", "ab\n", R"("OldText": "ab", "NewText": "ab")", "ab\r\n", true},
        {"no match", "a b\n", R"("OldText": "ab", "NewText": "x")", "a b\n", false},
        {"range over lines with its ends", "<!--\nc\n-->x",
         R"("TextMode": "ReplaceRangeMode", "RangeFrom": "<!--", "RangeTo": "-->", "RemoveRangeEnds": true)",
         "\r\nx", true},
        {"one-line range keeping its ends", "a(b)c\n",
         R"j("TextMode": "ReplaceRangeMode", "RangeFrom": "(", "RangeTo": ")", "NewText": "X")j", "a(X)c\r\n", true},
        {"range without an end", "a(b\nc\n",
         R"j("TextMode": "ReplaceRangeMode", "RangeFrom": "(", "RangeTo": ")", "NewText": "X")j", "a(b\nc\n", false},
    };
    for (const auto& c : cases)
        expectEdit(kTextPage, c);
}

TEST_F(TextCli, RefusesMissingTexts)
{
    // The message depends on which ends of the range are missing: both, only To or only From.
    const std::vector<cli_test::PageRefusal> cases{
        {R"("OldText": "", "NewText": "x")", "There is no any input to replace!"},
        {R"("TextMode": "ReplaceRangeMode")", "There is nothing in From and To text box!"},
        {R"("TextMode": "ReplaceRangeMode", "RangeFrom": "(")", "There is nothing in To text box!"},
        {R"j("TextMode": "ReplaceRangeMode", "RangeTo": ")")j", "There is nothing in From text box!"},
    };
    for (const auto& c : cases)
        expectRefusal(kTextPage, c);
}

}  // namespace
