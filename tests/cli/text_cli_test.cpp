#include "cli_harness.h"

#include <string>
#include <vector>

namespace {

using cli_test::CliFixture;

class TextCli : public CliFixture {};

const std::string kTextPage = R"("TaskKind": "Replace", "ReplaceKind": "Text", "MakeBackup": false)";

std::string Task(const std::string& settings)
{
    return "{" + kTextPage + ", " + settings + "}";
}

TEST_F(TextCli, EditsFilesThroughTheTextPage)
{
    struct Case {
        const char* name;
        std::string before;
        std::string settings;
        std::string after;
        bool changed;
    };
    const std::vector<Case> cases{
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
    int fileNumber = 0;
    for (const Case& c : cases) {
        const std::string name = "docs/file" + std::to_string(++fileNumber) + ".txt";
        write(name, c.before);
        const cli_test::CliResult result = runCli(Task(c.settings), {path(name)});
        const std::string status = c.changed ? "Changed" : "Unchange";
        const std::string summary = c.changed ? "Process done. Modified: 1, Unchanged: 0"
                                              : "Process done. Modified: 0, Unchanged: 1";
        EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
        EXPECT_EQ(result.out, status + "\t" + path(name) + "\n" + summary + "\n") << c.name;
        EXPECT_EQ(read(name), c.after) << c.name;
    }
}

TEST_F(TextCli, RefusesMissingTexts)
{
    struct Case {
        const char* settings;
        const char* message;
    };
    const std::vector<Case> cases{
        {R"("OldText": "", "NewText": "x")", "There is no any input to replace!"},
        {R"("TextMode": "ReplaceRangeMode")", "There is nothing in From and To text box!"},
        {R"("TextMode": "ReplaceRangeMode", "RangeFrom": "(")", "There is nothing in To text box!"},
        {R"j("TextMode": "ReplaceRangeMode", "RangeTo": ")")j", "There is nothing in From text box!"},
    };
    write("doc.txt", "a(b)c\n");
    for (const Case& c : cases) {
        const cli_test::CliResult result = runCli(Task(c.settings), {path("doc.txt")});
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_NE(result.err.find(std::string(c.message) + "\n"), std::string::npos) << c.message << "\n" << result.err;
        EXPECT_EQ(result.out, "") << c.message;
        EXPECT_EQ(read("doc.txt"), "a(b)c\n") << c.message;
    }
}

}  // namespace
