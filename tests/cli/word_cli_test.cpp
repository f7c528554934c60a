/*
 * Checks the word replacement page the same way from file to file: tables of settings are run
 * through the program, and the resulting bytes or the refusal are compared. Some rows depend on
 * the system's code page, so the edits are skipped where it is unknown.
 */
#include "cli_harness.h"
#include "code_page_text.h"

#include <string>
#include <vector>

namespace {

using cli_test::CliFixture;

class WordCli : public CliFixture {};

const std::string kWordPage = R"("TaskKind": "Replace", "ReplaceKind": "Word", "MakeBackup": false)";

TEST_F(WordCli, EditsFilesThroughTheWordPage)
{
    if (!code_page_text::Known())
        GTEST_SKIP() << code_page_text::UnknownReason();
    // Word pairs work one after the other on the same line: "cat dog" becomes "dog dog" and then
    // "cow cow". With equal delimiters a closing bar does not open the next pair, so "b" stays;
    // "x" is removed and the new word goes in for "y" alone. An opening bracket without its
    // partner is left as it is. A rewrite that gives the same text still counts as a change.
    const std::vector<cli_test::PageEdit> cases{
        {"chained word pairs", "cat dog\r\nno match\r\n",
         R"("OldWord1": "cat", "NewWord1": "dog", "OldWord2": "dog", "NewWord2": "cow")", "cow cow\r\nno match\r\n",
         true},
        {"no word anywhere leaves the file alone", "a\nb\n", R"("OldWord1": "cat", "NewWord1": "dog")", "a\nb\n",
         false},
        // The task's UTF-8 meets the file's code page; Windows has no cup of coffee in 1252, but a euro sign.
        {"text beyond ASCII", code_page_text::Bytes("caf\xC3\xA9 \xE2\x98\x95\r\n", "caf\xE9 \x80\r\n"),
         code_page_text::Bytes("\"OldWord1\": \"\xE2\x98\x95\", \"NewWord1\": \"tea\"",
                               "\"OldWord1\": \"\xE2\x82\xAC\", \"NewWord1\": \"tea\""),
         code_page_text::Bytes("caf\xC3\xA9 tea\r\n", "caf\xE9 tea\r\n"), true},
        {"equal delimiters", "a|x|b|y|c\r\n",
         R"("WordMode": "ContentBetween", "BetweenFirst": "|", "BetweenSecond": "|", "BetweenNewWord": "X")",
         "a||b|X|c\r\n", true},
        {"unclosed last pair", "a[x]b[c\r\n",
         R"("WordMode": "ContentBetween", "BetweenFirst": "[", "BetweenSecond": "]", "BetweenNewWord": "N", "ReplaceDelimiters": true)",
         "aNb[c\r\n", true},
        {"length from the end rewrites even the same text", "abc\r\n",
         R"("WordMode": "LengthInLine", "LengthDirection": 1, "LengthNewWord": "c")", "abc\r\n", true},
        {"clean-ups alone", "   a   b\r\n\tc\r\n",
         R"("WordMode": "WordModeNone", "ReduceSpaces": true, "RemoveLeadingControls": true)", "a b\r\nc\r\n",
         true},
    };
    for (const auto& c : cases)
        expectEdit(kWordPage, c);
}

TEST_F(WordCli, RefusesUnusableWordSettings)
{
    // One filled old word would be enough, but a content range needs both delimiters. The mode
    // without words is refused only when no clean-up is set either, since the last edit above runs
    // with clean-ups alone.
    const std::vector<cli_test::PageRefusal> cases{
        {R"("OldWord1": "", "OldWord2": "")", "No old word for removing word!"},
        {R"("WordMode": "ContentBetween", "BetweenFirst": "[")", "No both words for removing content!"},
        {R"("WordMode": "WordModeNone")", "No settings for removing word!"},
    };
    for (const auto& c : cases)
        expectRefusal(kWordPage, c);
}

}  // namespace
