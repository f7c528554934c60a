#include "find_oracle.h"

using namespace cli_test;

namespace {

using FindMatchOptionsCli = FindOracleFixture;

}  // namespace

TEST_F(FindMatchOptionsCli, PatternsAndMatchOptionsFindWhatRipgrepFinds)
{
    const std::string pattern = "\"RegularExpression\": true, ";
    expectSameAsRipgrep(pattern + "\"OldWord1\": \"h[eé]l+o\\\\w*\"", {"h[eé]l+o\\w*"});
    expectSameAsRipgrep(pattern + "\"OldWord1\": \"\\\\d{2,}|wor\"", {"\\d{2,}|wor"});
    expectSameAsRipgrep("\"MatchCase\": false, \"OldWord1\": \"héllo\"", {"-i", "-F", "héllo"});
    expectSameAsRipgrep("\"WholeWord\": true, \"OldWord1\": \"hello\"", {"-w", "-F", "hello"});
    expectSameAsRipgrep("\"WholeWord\": true, \"MatchCase\": false, \"OldWord1\": \"help\"", {"-w", "-i", "-F", "help"});
    expectSameAsRipgrep(pattern + "\"MatchCase\": false, \"OldWord1\": \"hel+o\", \"OldWord2\": \"wor\\\\w\"",
                        {"-i", "-e", "hel+o", "-e", "wor\\w"});
}

// Each step keeps its own match options: ripgrep's inline flags say the same of each pattern.
TEST_F(FindMatchOptionsCli, ARecipeFindsEveryEnabledStepAsAnAlternationOfThem)
{
    const std::string steps =
        "{\"Steps\": ["
        "{\"TaskKind\": \"Replace\", \"ReplaceKind\": \"Word\", \"OldWord1\": \"hel\", \"MatchCase\": true},"
        "{\"TaskKind\": \"Replace\", \"ReplaceKind\": \"Word\", \"OldWord1\": \"world\", \"Enabled\": false},"
        "{\"TaskKind\": \"Insert\", \"InsertMode\": \"InsertAtPosition\", \"InsertText\": \"x\"},"
        "{\"TaskKind\": \"Replace\", \"ReplaceKind\": \"Text\", \"OldText\": \"HÉLLO\", \"MatchCase\": false}"
        "]}";
    expectTaskSameAsRipgrep(steps, {"-e", "hel", "-e", "(?i)héllo"});
    const CliResult none = findTask(
        "{\"Steps\": [{\"TaskKind\": \"Insert\", \"InsertMode\": \"InsertAtPosition\", \"InsertText\": \"x\"}]}",
        {"--count"});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("Find needs a find text"), std::string::npos) << none.err;
}
