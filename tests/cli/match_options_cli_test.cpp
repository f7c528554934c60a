#include "cli_harness.h"

#include <string>
#include <vector>

namespace {

using cli_test::CliFixture;

class MatchOptionsCli : public CliFixture {
protected:
    // The task in the default save form, Keep format, so each file keeps its encoding and breaks.
    // A Replace task unless the settings name their own kind (a key may be given once only).
    static std::string Task(const std::string& settings)
    {
        // The quotes belong to the search, so that only the key itself counts.
        const bool ownKind = settings.find("\"TaskKind\"") != std::string::npos;
        // The raw strings carry the delimiter j because a pattern ending in a group puts )" into
        // the text, which would close a plain raw string early.
        return std::string("{") + (ownKind ? "" : R"j("TaskKind": "Replace", )j") + R"j("MakeBackup": false, )j" +
               settings + "}";
    }
};

struct FileEdit {
    const char* name;
    std::string before;
    std::string settings;
    std::string after;
};

TEST_F(MatchOptionsCli, EditsWithPatternsAndOptions)
{
    // The lengths are needed because the text is full of NULs. "John Smith" and its line break are
    // 11 units, so 22 bytes; the result has a comma more, so 24.
    const std::string utf16Before = std::string("\xFF\xFE", 2) + std::string("J\0o\0h\0n\0 \0S\0m\0i\0t\0h\0\n\0", 22);
    const std::string utf16After = std::string("\xFF\xFE", 2) + std::string("S\0m\0i\0t\0h\0,\0 \0J\0o\0h\0n\0\n\0", 24);
    const std::vector<FileEdit> cases{
        {"capture groups", "john smith\nann lee\n",
         R"j("OldWord1": "(\\w+) (\\w+)", "NewWord1": "$2, \\u$1", "RegularExpression": true)j",
         "smith, John\nlee, Ann\n"},
        {"UTF-16 file", utf16Before,
         R"j("OldWord1": "(\\w+) (\\w+)", "NewWord1": "$2, $1", "RegularExpression": true)j", utf16After},
        {"case folding beyond ASCII", "ÉCOLE école\r\n",
         R"j("OldWord1": "école", "NewWord1": "x", "MatchCase": false)j", "x x\r\n"},
        {"whole word", "cat cats concat cat\n", R"j("OldWord1": "cat", "NewWord1": "dog", "WholeWord": true)j",
         "dog cats concat dog\n"},
        {"every occurrence", "a1 a2\nb\n",
         R"j("ReplaceKind": "Text", "OldText": "a(\\d)", "NewText": "<$1>", "RegularExpression": true,
            "EveryOccurrence": true)j",
         "<1> <2>\nb\n"},
        {"first occurrence only by default", "a1 a2\n",
         R"j("ReplaceKind": "Text", "OldText": "a(\\d)", "NewText": "<$1>", "RegularExpression": true)j",
         "<1> a2\n"},
        {"line terms", "id 1\nid x\n",
         R"j("ReplaceKind": "Line", "LineTerm1": "^id \\d+$", "RegularExpression": true)j", "id x\n"},
        {"invalid UTF-8 is no letter and is kept", "a\xFF" "a b\n",
         R"j("OldWord1": "a", "NewWord1": "X", "RegularExpression": true, "WholeWord": true)j", "X\xFF" "X b\n"},
    };
    int n = 0;
    for (const FileEdit& c : cases) {
        const std::string file = "docs/match" + std::to_string(++n) + ".txt";
        write(file, c.before);
        const cli_test::CliResult result = runCli(Task(c.settings), {path(file)});
        EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
        EXPECT_EQ(read(file), c.after) << c.name;
    }
}

TEST_F(MatchOptionsCli, BadPatternIsAUsageErrorNamingTheKey)
{
    // Positions count from 1. "ab(c" has four characters and the missing parenthesis is noticed
    // after them, at 5; "[a" fails in the same way at 3. The key named is the one at fault, so a
    // good LineTerm1 does not hide a bad LineTerm2, and a wrong group number is charged to the new
    // text.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"j("OldWord1": "ab(c", "RegularExpression": true)j",
         "task key \"OldWord1\": the regular expression is not valid at position 5: missing closing parenthesis"},
        {R"j("ReplaceKind": "Line", "LineTerm1": "a", "LineTerm2": "x{2,1}", "RegularExpression": true)j",
         "task key \"LineTerm2\": the regular expression is not valid at position 6: numbers out of order in {} "
         "quantifier"},
        {R"j("TaskKind": "Insert", "AnchorWord": "[a", "InsertText": "x", "RegularExpression": true)j",
         "task key \"AnchorWord\": the regular expression is not valid at position 3: missing terminating ] for "
         "character class"},
        {R"j("OldWord1": "(a)", "NewWord1": "<$2>", "RegularExpression": true)j",
         "task key \"NewWord1\": the new text is not valid at position 4: unknown substring"},
        {R"j("MatchCase": 1)j", "task key \"MatchCase\": expected true or false"},
    };
    write("kept.txt", "ab(c\n");
    for (const auto& [settings, message] : cases) {
        const cli_test::CliResult result = runCli(Task(settings), {path("kept.txt")});
        EXPECT_EQ(result.exitCode, 2) << settings;
        EXPECT_EQ(result.err, "quenbrook-cli: " + message + "\n");
        EXPECT_EQ(result.out, "");
    }
    // One check after the loop is enough, since none of the runs may write.
    EXPECT_EQ(read("kept.txt"), "ab(c\n");
}

TEST_F(MatchOptionsCli, RunawayPatternFailsItsFileOnly)
{
    const std::string runaway = "aa\n" + std::string(5000, 'a') + "!\n";
    write("runaway.txt", runaway);
    write("fine.txt", "aa\n");
    const cli_test::CliResult result =
        runCli(Task(R"j("OldWord1": "(a+)+$", "NewWord1": "b", "RegularExpression": true)j"),
               {path("runaway.txt"), path("fine.txt"), "--on-failure", "continue"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "Failed\t" + path("runaway.txt") + "\nChanged\t" + path("fine.txt") +
                              "\nProcess done. Modified: 1, Unchanged: 0, Failed: 1\n");
    EXPECT_NE(result.err.find(path("runaway.txt") + ": match limit exceeded"), std::string::npos) << result.err;
    EXPECT_EQ(read("runaway.txt"), runaway);
    EXPECT_EQ(read("fine.txt"), "b\n");
}

}  // namespace
