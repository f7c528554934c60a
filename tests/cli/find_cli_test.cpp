#include "find_oracle.h"

#include "records/json_path.h"

using namespace cli_test;

namespace {

using FindCli = FindOracleFixture;

}  // namespace

TEST_F(FindCli, LiteralFindsEqualRipgrepsOnEveryBreakAndEncoding)
{
    expectSameAsRipgrep("\"OldWord1\": \"hello\"", {"-F", "hello"});
    expectSameAsRipgrep("\"OldWord1\": \"héllo\"", {"-F", "héllo"});
    // Two boxes are matched from the left as an alternation of them is, the first winning a tie.
    expectSameAsRipgrep("\"OldWord1\": \"hel\", \"OldWord2\": \"hello\"", {"-F", "-e", "hel", "-e", "hello"});
    expectSameAsRipgrep("\"OldWord1\": \"lo h\", \"OldWord2\": \"o\"", {"-F", "-e", "lo h", "-e", "o"});
}

TEST_F(FindCli, ExitCodesAreRipgrepsAndNothingIsWritten)
{
    const std::string before = read("tree/d0/f0.txt");
    EXPECT_EQ(find("\"OldWord1\": \"hello\"", {"--find", "--jobs", "1"}).exitCode, 0);
    const CliResult none = find("\"OldWord1\": \"nowhere\"", {"--find"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(RunOracle({"--no-config", "-F", "nowhere", path("oracle")}).exitCode, 1);
    EXPECT_EQ(read("tree/d0/f0.txt"), before);

    const CliResult missing =
        runCli("{\"TaskKind\": \"Replace\", \"ReplaceKind\": \"Word\", \"OldWord1\": \"hello\"}",
               {"--find", path("tree/d0/f0.txt"), path("gone.txt")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out.rfind(path("tree/d0/f0.txt") + ":", 0), 0u) << "the files that are there are searched";

    const CliResult noFindText = find("\"WordMode\": \"LengthInLine\"", {"--count"});
    EXPECT_EQ(noFindText.exitCode, 2);
    EXPECT_NE(noFindText.err.find("Find needs a find text"), std::string::npos);
    for (const char* other : {"--dry-run", "--diff", "--preview"})
        EXPECT_EQ(find("\"OldWord1\": \"hello\"", {"--find", other}).exitCode, 2) << other;
    EXPECT_EQ(find("\"OldWord1\": \"hello\"", {"--count", "--json"}).exitCode, 2);
}

TEST_F(FindCli, JsonAndColourTellTheSameMatchesAsTheLines)
{
    const std::string task = "\"OldWord1\": \"hello\"";
    const CliResult lines = find(task, {"--find"});
    const CliResult json = find(task, {"--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    std::vector<std::string> fromJson;
    std::istringstream in(json.out);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json match = nlohmann::json::parse(line);
        // A line that is not UTF-8 comes as {"hex": ...}, as a path does.
        const std::string text = PathFromJson(match["text"]).value_or("not a text");
        const std::size_t column = match["column"], end = match["end"];
        EXPECT_EQ(text.substr(column - 1, end - column), "hello");
        EXPECT_EQ(match["match"], "hello");
        fromJson.push_back(PathFromJson(match["path"]).value_or("") + ":" + std::to_string(match["line"].get<int>()) +
                           ":" + std::to_string(column) + ":" + text);
    }
    std::sort(fromJson.begin(), fromJson.end());
    EXPECT_EQ(fromJson, SortedLines(lines.out));
    EXPECT_NE(json.out.find("{\"hex\":"), std::string::npos) << "the line of bytes that are no UTF-8";

    const CliResult coloured = find(task, {"--find", "--color", "always"});
    EXPECT_NE(coloured.out.find("\x1b[1;31mhello\x1b[0m"), std::string::npos);
    EXPECT_EQ(find(task, {"--find", "--color", "never"}).out, lines.out);
    EXPECT_EQ(lines.out.find('\x1b'), std::string::npos) << "a file is no terminal";
}

// A line up to 4,096 bytes is printed whole; a longer one as the 4,096 bytes around each match,
// "…" where cut, so that a line of megabytes with many matches prints in proportion to them.
TEST_F(FindCli, ALongLineIsPrintedAroundEachMatch)
{
    constexpr std::size_t kWhole = 4096;
    const std::string cut = "\u2026";
    const std::string big = "needle" + std::string(3 << 20, 'x') + "needle" + std::string(2 << 20, 'y') + "needle";
    struct Case {
        std::string line;
        bool whole;
    };
    const std::vector<Case> cases = {
        {std::string(kWhole - 7, 'a') + "needle", true},    // just below
        {std::string(kWhole - 6, 'a') + "needle", true},    // at
        {"needle" + std::string(kWhole - 5, 'a'), false},   // just above, the match at the start
        {std::string(kWhole - 5, 'a') + "needle", false},   // and at the end
        {big, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.size());
        write("long.txt", "first\n" + c.line + "\nlast\n");
        const std::string task = "\"OldWord1\": \"needle\"";
        const CliResult lines = runCli(WordTask(task), {path("long.txt"), "--find"});
        ASSERT_EQ(lines.exitCode, 0) << lines.err;
        const CliResult json = runCli(WordTask(task), {path("long.txt"), "--json"});
        std::istringstream printed(lines.out), objects(json.out);
        std::size_t matches = 0;
        for (std::string out, object; std::getline(printed, out) && std::getline(objects, object); ++matches) {
            const nlohmann::json found = nlohmann::json::parse(object);
            const std::size_t column = found["column"];
            EXPECT_EQ(c.line.substr(column - 1, 6), "needle");
            const std::string prefix = path("long.txt") + ":2:" + std::to_string(column) + ":";
            ASSERT_EQ(out.rfind(prefix, 0), 0u) << out.substr(0, 200);
            std::string text = out.substr(prefix.size());
            const std::string jsonText = found["text"];
            if (c.whole) {
                EXPECT_EQ(text, c.line);
                EXPECT_EQ(jsonText, c.line);
                EXPECT_FALSE(found.contains("textColumn"));
                continue;
            }
            const std::size_t textColumn = found["textColumn"];
            EXPECT_EQ(jsonText, c.line.substr(textColumn - 1, jsonText.size()));
            EXPECT_LE(jsonText.size(), kWhole);
            EXPECT_GE(jsonText.size(), kWhole - 3);
            EXPECT_EQ(jsonText.substr(column - textColumn, 6), "needle") << "the match is in the part shown";
            const bool cutBefore = textColumn > 1, cutAfter = textColumn - 1 + jsonText.size() < c.line.size();
            EXPECT_EQ(text, (cutBefore ? cut : "") + jsonText + (cutAfter ? cut : ""));
        }
        EXPECT_EQ(matches, c.line == big ? 3u : 1u);
    }
}
