#include "cli_harness.h"

#include <string>
#include <vector>

namespace {

using cli_test::CliFixture;

class LineCli : public CliFixture {};

const std::string kLinePage = R"("TaskKind": "Replace", "ReplaceKind": "Line", "MakeBackup": false)";

std::string Task(const std::string& settings)
{
    return "{" + kLinePage + ", " + settings + "}";
}

TEST_F(LineCli, EditsFilesThroughTheLinePage)
{
    struct Case {
        const char* name;
        std::string before;
        std::string settings;
        std::string after;
        const char* status;
    };
    const std::vector<Case> cases{
        {"keep rule", "a\nkeep 1\n\nb\nkeep 2", R"("LineRule": 1, "LineTerm1": "keep")", "keep 1\r\nkeep 2",
         "Changed"},
        {"removed last line leaves a final break", "a\r\nx", R"("LineTerm1": "x")", "a\r\n", "Changed"},
        {"squeeze empty lines", "a\n\n \n\t\nb\n", R"("LineMode": "LineModeNone", "SqueezeEmptyLines": true)",
         "a\r\n\r\nb\r\n", "Changed"},
        {"nothing empty to remove", "a\nb\n", R"("LineMode": "LineModeNone", "RemoveEmptyLines": true)", "a\nb\n",
         "Unchange"},
        {"range from the bottom", "1\n2\n3\n",
         R"("LineMode": "LinesByPosition", "LineFrom": 1, "LineCount": 2, "LineNewText": "x\ny\n")",
         "1\r\nx\r\ny\r\n", "Changed"},
        {"range past the end is still written", "1\n2\n", R"("LineMode": "LinesByPosition", "LineBegin": 4)",
         "1\r\n2\r\n", "Changed"},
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

TEST_F(LineCli, RefusesUnusableLineSettings)
{
    struct Case {
        const char* settings;
        const char* message;
    };
    const std::vector<Case> cases{
        {R"("LineTerm1": "", "LineTerm2": "")", "No words for removing lines!"},
        {R"("LineJoin": 1, "LineTerm1": "a")", "No both words for removing lines!"},
        {R"("LineMode": "LineModeNone")", "No options for removing lines!"},
    };
    write("doc.txt", "a\n\n\nb\n");
    for (const Case& c : cases) {
        const cli_test::CliResult result = runCli(Task(c.settings), {path("doc.txt")});
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_NE(result.err.find(std::string(c.message) + "\n"), std::string::npos) << c.message << "\n" << result.err;
        EXPECT_EQ(result.out, "") << c.message;
        EXPECT_EQ(read("doc.txt"), "a\n\n\nb\n") << c.message;
    }
}

}  // namespace
