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
