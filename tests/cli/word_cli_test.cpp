#include "cli_harness.h"

#include <string>
#include <vector>

namespace {

using cli_test::CliFixture;

class WordCli : public CliFixture {};

const std::string kWordPage = R"("TaskKind": "Replace", "ReplaceKind": "Word", "MakeBackup": false)";

std::string Task(const std::string& settings)
{
    return "{" + kWordPage + ", " + settings + "}";
}

TEST_F(WordCli, EditsFilesThroughTheWordPage)
{
    struct Case {
        const char* name;
        std::string before;
        std::string settings;
        std::string after;
        const char* status;
    };
    const std::vector<Case> cases{
        {"chained word pairs", "cat dog\r\nno match\r\n",
         R"("OldWord1": "cat", "NewWord1": "dog", "OldWord2": "dog", "NewWord2": "cow")", "cow cow\r\nno match\r\n",
         "Changed"},
        {"no word anywhere leaves the file alone", "a\nb\n", R"("OldWord1": "cat", "NewWord1": "dog")", "a\nb\n",
         "Unchange"},
        {"text beyond ASCII", "caf\xC3\xA9 \xE2\x98\x95\r\n", "\"OldWord1\": \"\xE2\x98\x95\", \"NewWord1\": \"tea\"",
         "caf\xC3\xA9 tea\r\n", "Changed"},
        {"equal delimiters", "a|x|b|y|c\r\n",
         R"("WordMode": "ContentBetween", "BetweenFirst": "|", "BetweenSecond": "|", "BetweenNewWord": "X")",
         "a||b|X|c\r\n", "Changed"},
        {"unclosed last pair", "a[x]b[c\r\n",
         R"("WordMode": "ContentBetween", "BetweenFirst": "[", "BetweenSecond": "]", "BetweenNewWord": "N", "ReplaceDelimiters": true)",
         "aNb[c\r\n", "Changed"},
        {"length from the end rewrites even the same text", "abc\r\n",
         R"("WordMode": "LengthInLine", "LengthDirection": 1, "LengthNewWord": "c")", "abc\r\n", "Changed"},
        {"clean-ups alone", "   a   b\r\n\tc\r\n",
         R"("WordMode": "WordModeNone", "ReduceSpaces": true, "RemoveLeadingControls": true)", "a b\r\nc\r\n",
         "Changed"},
    };
    int fileNumber = 0;
    for (const Case& c : cases) {
        const std::string name = "docs/file" + std::to_string(++fileNumber) + ".txt";
        write(name, c.before);
        const cli_test::CliResult result = runCli(Task(c.settings), {path(name)});
        const bool changed = std::string(c.status) == "Changed";
        const std::string summary = changed ? "Process done. Modified: 1, Unchanged: 0"
                                            : "Process done. Modified: 0, Unchanged: 1";
        EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
        EXPECT_EQ(result.out, std::string(c.status) + "\t" + path(name) + "\n" + summary + "\n") << c.name;
        EXPECT_EQ(read(name), c.after) << c.name;
    }
}

TEST_F(WordCli, RefusesUnusableWordSettings)
{
    struct Case {
        const char* settings;
        const char* message;
    };
    const std::vector<Case> cases{
        {R"("OldWord1": "", "OldWord2": "")", "No old word for removing word!"},
        {R"("WordMode": "ContentBetween", "BetweenFirst": "[")", "No both words for removing content!"},
        {R"("WordMode": "WordModeNone")", "No settings for removing word!"},
    };
    write("doc.txt", "a [b]  c\n");
    for (const Case& c : cases) {
        const cli_test::CliResult result = runCli(Task(c.settings), {path("doc.txt")});
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_NE(result.err.find(std::string(c.message) + "\n"), std::string::npos) << c.message << "\n" << result.err;
        EXPECT_EQ(result.out, "") << c.message;
        EXPECT_EQ(read("doc.txt"), "a [b]  c\n") << c.message;
    }
}

}  // namespace
