// A recipe's steps against the same edits run one after another.
#include "tests/cli/cli_harness.h"

#include <map>

namespace {

using namespace cli_test;
namespace fs = std::filesystem;

// Each step's edit as a task of its own; the recipe lists them, save options beside the steps.
const std::vector<std::string> kSteps = {
    R"j("TaskKind": "Replace", "ReplaceKind": "Word", "OldWord1": "cat", "NewWord1": "dog", "OldWord2": "dogs",
        "NewWord2": "hounds")j",
    // Sees the "dog" the first step made.
    R"j("TaskKind": "Replace", "ReplaceKind": "Text", "OldText": "dog", "NewText": "wolf\ncub",
        "EveryOccurrence": true)j",
    R"j("TaskKind": "Replace", "ReplaceKind": "Line", "LineTerm1": "drop")j",
    R"j("TaskKind": "Insert", "InsertMode": "InsertAtPosition", "InsertFrom": "FileTop", "InsertText": "# top")j",
};

const std::map<std::string, std::string> kFiles = {
    {"tree/a.txt", "a cat and dogs\ndrop me\nlast cat"},
    {"tree/b.txt", std::string("\xFF\xFE" "c\0a\0t\0\r\0\n\0d\0r\0o\0p\0\r\0\n\0", 24)},
    {"tree/c.txt", "dog only\r\n"},
    {"tree/d.txt", "nothing here\n"},
    {"tree/e.txt", "caterpillar cat\xFF" "cat\n"},
};

class RecipeCli : public CliFixture {
protected:
    std::string saveOptions() const { return R"j("KeepFormat": true)j" + Member("BackupFolder", path("backups")); }

    std::string recipe(const std::vector<std::string>& steps) const
    {
        std::string list;
        for (const std::string& step : steps)
            list += (list.empty() ? "" : ", ") + std::string("{") + step + "}";
        return "{" + saveOptions() + R"j(, "Steps": [)j" + list + "]}";
    }
    std::string task(const std::string& step) const { return "{" + step + ", " + saveOptions() + "}"; }

    std::vector<std::string> writeTree(const std::string& folder) const
    {
        std::vector<std::string> paths;
        for (const auto& [name, bytes] : kFiles) {
            write(folder + "/" + name, bytes);
            paths.push_back(path(folder + "/" + name));
        }
        return paths;
    }
    std::map<std::string, std::string> readTree(const std::string& folder) const
    {
        std::map<std::string, std::string> bytes;
        for (const auto& entry : kFiles)
            bytes[entry.first] = read(folder + "/" + entry.first);
        return bytes;
    }
    static std::size_t FilesBelow(const fs::path& folder)
    {
        std::size_t count = 0;
        if (fs::exists(folder))
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                count += entry.is_regular_file();
        return count;
    }
    fs::path runsFolder() const { return root / "data" / "Tolvarin" / "Quenbrook" / "Runs"; }
};

TEST_F(RecipeCli, StepsInOneRunGiveTheBytesOfTheirRunsInTurn)
{
    // The fourth step is switched off: the runs in turn leave it out.
    std::vector<std::string> steps = kSteps;
    steps[3] += R"j(, "Enabled": false)j";
    const std::vector<std::string> inTurn = writeTree("turns");
    for (std::size_t i = 0; i < 3; ++i)
        ASSERT_EQ(runCli(task(kSteps[i]), inTurn).exitCode, 0) << kSteps[i];
    const std::size_t backupsOfTurns = FilesBelow(file("backups"));
    fs::remove_all(file("backups"));

    const std::vector<std::string> once = writeTree("recipe");
    const CliResult run = runCli(recipe(steps), once);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readTree("recipe"), readTree("turns"));
    EXPECT_NE(readTree("recipe"), kFiles);
    // One status and one backup for each changed file: d.txt alone is left as it was.
    EXPECT_NE(run.out.find("Changed\t" + path("recipe/tree/a.txt") + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Unchange\t" + path("recipe/tree/d.txt") + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Modified: 4, Unchanged: 1"), std::string::npos) << run.out;
    EXPECT_EQ(FilesBelow(file("backups")), 4u);
    EXPECT_GT(backupsOfTurns, 4u);
    EXPECT_NE(read("recipe/tree/a.txt").find("wolf"), std::string::npos);
}

TEST_F(RecipeCli, ARecipeOfOneStepOnIsThatStepsEdit)
{
    std::vector<std::string> steps = kSteps;
    for (std::size_t i : {0u, 2u, 3u})
        steps[i] += R"j(, "Enabled": false)j";
    const std::vector<std::string> alone = writeTree("alone");
    ASSERT_EQ(runCli(task(kSteps[1]), alone).exitCode, 0);
    const std::vector<std::string> once = writeTree("recipe");
    ASSERT_EQ(runCli(recipe(steps), once).exitCode, 0);
    EXPECT_EQ(readTree("recipe"), readTree("alone"));
    EXPECT_NE(readTree("recipe"), kFiles);
}

#ifndef _WIN32
// One diff for each file, of the original against what the last step made.
TEST_F(RecipeCli, ADryRunsDiffAppliedByPatchIsWhatTheRunWrites)
{
    if (std::system("patch --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no patch program";
    std::vector<std::string> arguments = writeTree("dry");
    arguments.push_back("--dry-run");
    arguments.push_back("--diff");
    const CliResult dry = runCli(recipe(kSteps), arguments);
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_EQ(readTree("dry"), kFiles);
    EXPECT_NE(dry.err.find("Modified: 5, Unchanged: 0"), std::string::npos) << dry.err;
    std::size_t diffs = 0;
    for (std::size_t at = 0; (at = dry.out.find("\n+++ ", at)) != std::string::npos; ++at)
        ++diffs;
    EXPECT_EQ(diffs, kFiles.size()) << dry.out;
    write("change.diff", dry.out);
    ASSERT_EQ(std::system(("patch -s -p0 -d / < " + ShellQuoted(path("change.diff"))).c_str()), 0);

    ASSERT_EQ(runCli(recipe(kSteps), writeTree("run")).exitCode, 0);
    EXPECT_EQ(readTree("dry"), readTree("run"));
}
#endif

TEST_F(RecipeCli, AStepThatCannotRunRefusesTheRecipe)
{
    write("f.txt", "cat\n");
    struct Case {
        std::string json;
        std::string message;
    };
    const std::vector<Case> cases = {
        {recipe({kSteps[0], R"j("TaskKind": "Replace", "ReplaceKind": "Text", "MakeBackup": false)j"}),
         "step 2: task key \"MakeBackup\" is a save option: it belongs beside \"Steps\", for every step at once"},
        {recipe({kSteps[0], R"j("TaskKind": "Replace", "ReplaceKind": "Word")j"}), "Step 2: No old word for removing word!"},
        {recipe({kSteps[0], R"j("TaskKind": "Replace", "OldWord1": "a", "OldWord1": "b")j"}),
         "step 2: task key \"OldWord1\" is given twice"},
        {recipe({R"j("Steps": [])j"}), "step 1: task key \"Steps\": a step cannot hold steps of its own"},
        {recipe({R"j("Enabled": 1)j"}), "step 1: task key \"Enabled\": expected true or false"},
        {R"j({"OldWord1": "x", "Steps": [{"TaskKind": "Insert"}]})j",
         "task key \"OldWord1\": a task with \"Steps\" holds its edits in its steps; only the save options stand "
         "beside them"},
        {R"j({"Steps": []})j", "task key \"Steps\": expected a list of one or more task objects"},
        {R"j({"Steps": [5]})j", "step 1: expected a task object"},
        {R"j({"Enabled": false})j", "unknown task key \"Enabled\""},
        {recipe({kSteps[0] + R"j(, "Enabled": false)j"}),
         "You have not specified a task to run, click Replace or Insert button to proceed"},
    };
    for (const Case& c : cases) {
        const CliResult result = runCli(c.json, {path("f.txt")});
        EXPECT_EQ(result.exitCode, 2) << c.json << "\n" << result.out;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.json << "\n" << result.err;
        EXPECT_EQ(read("f.txt"), "cat\n");
    }
}

#ifndef _WIN32
TEST_F(RecipeCli, OneRecordEntryForEachFileAndUndoPutsTheOriginalsBack)
{
    const std::vector<std::string> paths = writeTree("tree");
    ASSERT_EQ(runCli(recipe(kSteps), paths).exitCode, 0);
    const std::vector<fs::path> records{fs::directory_iterator(runsFolder()), fs::directory_iterator()};
    ASSERT_EQ(records.size(), 1u);
    const std::string record = ReadBytes(records[0]);
    for (const std::string& changed : paths) {
        const std::string entry = "\"path\":\"" + changed + "\"";
        const std::size_t at = record.find(entry);
        EXPECT_NE(at, std::string::npos) << changed;
        EXPECT_EQ(record.find(entry, at + 1), std::string::npos) << changed;
    }
    const CliResult undo = runRaw({"--undo", "last"});
    EXPECT_EQ(undo.exitCode, 0) << undo.err;
    EXPECT_EQ(readTree("tree"), kFiles);
}
#endif

}  // namespace
