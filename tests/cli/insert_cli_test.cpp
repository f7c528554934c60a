#include "cli_harness.h"

#include <string>
#include <vector>

namespace {

using cli_test::CliFixture;

class InsertCli : public CliFixture {};

std::string Task(const std::string& settings)
{
    return R"({"TaskKind": "Insert", "MakeBackup": false, )" + settings + "}";
}

TEST_F(InsertCli, EditsFilesThroughTheInsertPage)
{
    struct Case {
        const char* name;
        std::string before;
        std::string settings;
        std::string after;
        const char* status;
    };
    const std::vector<Case> cases{
        {"one line before every word", "a cat, a cat\r\ndog\r\n", R"("AnchorWord": "cat", "InsertText": "big ")",
         "a big cat, a big cat\r\ndog\r\n", "Changed"},
        {"two lines behind the first word", "x cat y cat\r\n",
         R"("AnchorWord": "cat", "InsertBefore": false, "InsertText": "1\n2")", "x cat1\r\n2 y cat\r\n", "Changed"},
        {"word absent", "dog\r\n", R"("AnchorWord": "cat", "InsertText": "x")", "dog\r\n", "Unchange"},
        {"from the end of each line, blank lines skipped", "abc\r\n  \r\nd",
         R"("InsertMode": "InsertAtPosition", "InsertFrom": 1, "InsertPosition": 2, "InsertLineText": "+")",
         "ab+c\r\n  \r\n+d", "Changed"},
        {"from the head, blank lines too", "abc\r\n\t\r\n",
         R"("InsertMode": "InsertAtPosition", "InsertPosition": 9, "SkipEmptyLines": false, "InsertLineText": "+")",
         "abc+\r\n\t+\r\n", "Changed"},
        {"lines at the top", "a\r\nb", R"("InsertMode": "InsertAtPosition", "InsertFrom": 2, "InsertText": "<!--\n-->")",
         "<!--\r\n-->\r\na\r\nb", "Changed"},
        {"lines from the bottom past the end go to the top", "a\r\nb\r\n",
         R"("InsertMode": "InsertAtPosition", "InsertFrom": 3, "InsertPosition": 5, "InsertText": "top")",
         "top\r\na\r\nb\r\n", "Changed"},
        {"an empty file gets nothing", "",
         R"("InsertMode": "InsertAtPosition", "InsertFrom": 2, "InsertText": "x")", "", "Unchange"},
    };
    for (const Case& c : cases) {
        write("doc.txt", c.before);
        const auto result = runCli(Task(c.settings), {path("doc.txt")});
        EXPECT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
        EXPECT_EQ(read("doc.txt"), c.after) << c.name;
        EXPECT_EQ(result.out.substr(0, result.out.find('\t')), c.status) << c.name;
    }
}

}  // namespace
