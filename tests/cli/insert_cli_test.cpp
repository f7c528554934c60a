/*
 * Runs Insert tasks over small files and compares the bytes left behind. The rows of one table
 * carry the starting text, the settings added to the shared ones and the expected text, and a loop
 * hands each row to the fixture's expectEdit. The last field is false in the rows whose text must
 * stay as it was.
 */
#include "cli_harness.h"

#include <string>
#include <vector>

namespace {

using cli_test::CliFixture;

class InsertCli : public CliFixture {};

const std::string kInsertPage = R"("TaskKind": "Insert", "MakeBackup": false)";

TEST_F(InsertCli, EditsFilesThroughTheInsertPage)
{
    // With InsertFrom 1 positions count from the line's end, and 2 means one character before it:
    // "abc" gives "ab+c", "d" gives "+d". A position past the line's end stops there, so 9 on
    // "abc" gives "abc+".
    const std::vector<cli_test::PageEdit> cases{
        {"one line before every word", "a cat, a cat\r\ndog\r\n", R"("AnchorWord": "cat", "InsertText": "big ")",
         "a big cat, a big cat\r\ndog\r\n", true},
        {"two lines behind the first word", "x cat y cat\r\n",
         R"("AnchorWord": "cat", "InsertBefore": false, "InsertText": "1\n2")", "x cat1\r\n2 y cat\r\n", true},
        {"word absent", "dog\r\n", R"("AnchorWord": "cat", "InsertText": "x")", "dog\r\n", false},
        {"from the end of each line, blank lines skipped", "abc\r\n  \r\nd",
         R"("InsertMode": "InsertAtPosition", "InsertFrom": 1, "InsertPosition": 2, "InsertLineText": "+")",
         "ab+c\r\n  \r\n+d", true},
        {"from the head, blank lines too", "abc\r\n\t\r\n",
         R"("InsertMode": "InsertAtPosition", "InsertPosition": 9, "SkipEmptyLines": false, "InsertLineText": "+")",
         "abc+\r\n\t+\r\n", true},
        {"lines at the top", "a\r\nb", R"("InsertMode": "InsertAtPosition", "InsertFrom": 2, "InsertText": "<!--\n-->")",
         "<!--\r\n-->\r\na\r\nb", true},
        {"lines from the bottom past the end go to the top", "a\r\nb\r\n",
         R"("InsertMode": "InsertAtPosition", "InsertFrom": 3, "InsertPosition": 5, "InsertText": "top")",
         "top\r\na\r\nb\r\n", true},
        {"an empty file gets nothing", "",
         R"("InsertMode": "InsertAtPosition", "InsertFrom": 2, "InsertText": "x")", "", false},
    };
    for (const auto& c : cases)
        expectEdit(kInsertPage, c);
}

}  // namespace
