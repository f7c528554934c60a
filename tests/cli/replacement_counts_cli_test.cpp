// A report's "replacements" against grep -o on generated files.
#ifndef _WIN32

#include "tests/cli/cli_harness.h"

#include <map>

namespace {

using namespace cli_test;

class ReplacementCountsCli : public CliFixture {
protected:
    // Lines of words from a few, some made to hold a word twice or back to back ("catcat").
    std::vector<std::string> generateFiles(unsigned seed, int count, const std::string& lineBreak)
    {
        std::mt19937 random(seed);
        const std::vector<std::string> words = {"cat", "emu", "catcat", "scatter", "dog", "c", "at", " "};
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            std::string text;
            for (int line = random() % 60; line > 0; --line) {
                for (int word = random() % 12; word > 0; --word)
                    text += words[random() % words.size()];
                text += lineBreak;
            }
            const std::string relative = "files/" + std::to_string(seed) + "-" + std::to_string(i) + ".txt";
            write(relative, text);
            paths.push_back(path(relative));
        }
        return paths;
    }
    static std::size_t GrepCount(const std::string& word, const std::string& file)
    {
        const std::string command = "grep -oF " + ShellQuoted(word) + " " + ShellQuoted(file) + " | wc -l";
        FILE* pipe = popen(command.c_str(), "r");
        std::size_t count = 0;
        if (pipe != nullptr) {
            if (std::fscanf(pipe, "%zu", &count) != 1)
                count = SIZE_MAX;
            pclose(pipe);
        }
        return count;
    }
    // The report's replacements by path, for the changed rows.
    std::map<std::string, std::size_t> reported(const std::string& task, std::vector<std::string> arguments)
    {
        arguments.push_back("--report");
        arguments.push_back(path("report.json"));
        const CliResult result = runCli(task, arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::map<std::string, std::size_t> counts;
        const nlohmann::json report = nlohmann::json::parse(read("report.json"));
        for (const auto& row : report["rows"])
            if (row.contains("replacements"))
                counts[row["path"].get<std::string>()] = row["replacements"].get<std::size_t>();
        return counts;
    }
};

TEST_F(ReplacementCountsCli, EachChangedRowCountsTheMatchesGrepFinds)
{
    const std::string word = R"j({"TaskKind": "Replace", "OldWord1": "cat", "NewWord1": "dog")j";
    const std::string text = R"j({"TaskKind": "Replace", "ReplaceKind": "Text", "OldText": "cat", "NewText": "x",
                                  "EveryOccurrence": true)j";
    const std::string recipe = R"j({"Steps": [{"TaskKind": "Replace", "OldWord1": "cat", "NewWord1": "dog"},
        {"TaskKind": "Replace", "ReplaceKind": "Text", "OldText": "emu", "NewText": "yak\nyak", "EveryOccurrence": true},
        {"TaskKind": "Replace", "OldWord1": "scatter", "NewWord1": "cat", "Enabled": false}])j";
    struct Case {
        std::string task;
        std::vector<std::string> words;  // the recipe's steps find words no step makes
    };
    // Keep format streams a file while it is walked; the plain form and a recipe walk it whole first.
    for (const std::string save : {R"j(, "MakeBackup": false})j", R"j(, "MakeBackup": false, "KeepFormat": false})j"}) {
        for (const Case& c : {Case{word + save, {"cat"}}, Case{text + save, {"cat"}},
                              Case{recipe + save, {"cat", "emu"}}}) {
            for (const bool dryRun : {true, false}) {
                std::filesystem::remove_all(file("files"));
                std::vector<std::string> paths = generateFiles(dryRun ? 5 : 6, 12, "\n");
                std::map<std::string, std::size_t> expected;
                for (const std::string& each : paths) {
                    std::size_t count = 0;
                    for (const std::string& find : c.words)
                        count += GrepCount(find, each);
                    if (count > 0)
                        expected[each] = count;
                }
                ASSERT_FALSE(expected.empty());
                if (dryRun)
                    paths.push_back("--dry-run");
                EXPECT_EQ(reported(c.task, paths), expected) << c.task << (dryRun ? " (dry run)" : "");
            }
        }
    }
}

// A recipe's row counts each step's replacements, null for a step switched off; a recipe of one
// enabled step streams its file as one edit does, and still counts by step.
TEST_F(ReplacementCountsCli, EachStepOfARecipeCountsTheMatchesGrepFinds)
{
    const std::string cat = R"j({"TaskKind": "Replace", "OldWord1": "cat", "NewWord1": "dog")j";
    const std::string emu = R"j({"TaskKind": "Replace", "ReplaceKind": "Text", "OldText": "emu", "NewText": "yak\nyak",
                                 "EveryOccurrence": true)j";
    const std::string off = R"j({"TaskKind": "Replace", "OldWord1": "scatter", "NewWord1": "cat", "Enabled": false})j";
    struct Case {
        std::string steps;
        std::vector<const char*> words;  // each step's find, nullptr for a step switched off
    };
    for (const std::string save : {R"j(, "MakeBackup": false})j", R"j(, "MakeBackup": false, "KeepFormat": false})j"}) {
        for (const Case& c : {Case{cat + "}," + emu + "}," + off, {"cat", "emu", nullptr}},
                              Case{off + "," + emu + "}", {nullptr, "emu"}}}) {
            for (const bool dryRun : {true, false}) {
                std::filesystem::remove_all(file("files"));
                std::vector<std::string> paths = generateFiles(dryRun ? 7 : 8, 10, "\n");
                std::map<std::string, nlohmann::json> expected;
                for (const std::string& each : paths) {
                    nlohmann::json steps = nlohmann::json::array();
                    std::size_t total = 0;
                    for (const char* find : c.words) {
                        steps.push_back(find ? nlohmann::json(GrepCount(find, each)) : nlohmann::json(nullptr));
                        total += find ? GrepCount(find, each) : 0;
                    }
                    if (total > 0)
                        expected[each] = steps;
                }
                ASSERT_FALSE(expected.empty());
                if (dryRun)
                    paths.push_back("--dry-run");
                paths.push_back("--report");
                paths.push_back(path("report.json"));
                const CliResult result = runCli(R"j({"Steps": [)j" + c.steps + "]" + save, paths);
                ASSERT_EQ(result.exitCode, 0) << result.err;
                std::map<std::string, nlohmann::json> counted;
                const nlohmann::json report = nlohmann::json::parse(read("report.json"));
                for (const auto& row : report["rows"])
                    if (row.contains("stepReplacements"))
                        counted[row["path"].get<std::string>()] = row["stepReplacements"];
                EXPECT_EQ(counted, expected) << c.steps << save << (dryRun ? " (dry run)" : "");
            }
        }
    }
}

// Edits that replace no matches count the places they change: a line each, an insert at each word.
TEST_F(ReplacementCountsCli, OtherEditsCountThePlacesTheyChange)
{
    write("f.txt", "keep\ndrop 1\nkeep keep\ndrop 2\ndrop 3\n");
    const std::map<std::string, std::size_t> lines =
        reported(R"j({"TaskKind": "Replace", "ReplaceKind": "Line", "LineTerm1": "drop", "MakeBackup": false})j",
                 {path("f.txt")});
    EXPECT_EQ(lines, (std::map<std::string, std::size_t>{{path("f.txt"), 3}}));
    const std::map<std::string, std::size_t> inserts =
        reported(R"j({"TaskKind": "Insert", "AnchorWord": "keep", "InsertText": "!", "MakeBackup": false})j",
                 {path("f.txt")});
    EXPECT_EQ(inserts, (std::map<std::string, std::size_t>{{path("f.txt"), 3}})) << "an insert at each word";
}

}  // namespace

#endif
