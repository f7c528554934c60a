#include "taskfile/preset_store.h"
#include "taskfile/task_json.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/memory_file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kFolder = "/data/Presets/";

EditTask Words(const char16_t* oldWord, const char16_t* newWord)
{
    EditTask task;
    task.TaskKind = TaskKind::Replace;
    task.word.OldWord1 = oldWord;
    task.word.NewWord1 = newWord;
    return task;
}

class PresetStoreTest : public ::testing::Test {
protected:
    void SetUp() override { files.addFolder("/data"); }

    MemoryFileSystem files;
    PresetStore store{files, kFolder};
};

TEST(PresetName, NamesNoFileCouldHoldAreRefused)
{
    for (const char* bad : {"", "   ", " lead", "trail ", "dot.", "a/b", "a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b",
                            "a>b", "a|b", "tab\there", "line\nbreak", ".", "..", "CON", "nul", "com1", "LPT9.json",
                            "aux.txt"})
        EXPECT_TRUE(PresetStore::NameProblem(bad).has_value()) << bad;
    for (const char* good : {"a", "Fernwood to Ashgrove", "v1.2 fixes", "Äpfel → Birnen", "COM", "COM10", "console",
                             ".hidden"})
        EXPECT_FALSE(PresetStore::NameProblem(good).has_value()) << good;
    // The longest name, and one past it.
    EXPECT_FALSE(PresetStore::NameProblem(std::string(100, 'x')).has_value());
    EXPECT_TRUE(PresetStore::NameProblem(std::string(101, 'x')).has_value());
}

TEST(PresetName, AnImportedFileIsNamedWithoutItsFolderAndExtension)
{
    EXPECT_EQ(PresetStore::NameOfFile("/home/u/tasks/rename.json"), "rename");
    EXPECT_EQ(PresetStore::NameOfFile("/home/u/tasks/rename.JSON"), "rename");
    EXPECT_EQ(PresetStore::NameOfFile("rename.task"), "rename.task");
    EXPECT_EQ(PresetStore::NameOfFile("/x/.json"), ".json");
}

TEST_F(PresetStoreTest, APresetIsSavedListedLoadedRenamedAndDeleted)
{
    EXPECT_TRUE(store.names().empty());
    const EditTask task = Words(u"fernwood", u"Ashgrove");
    ASSERT_FALSE(store.save("b one", WriteTaskJson(task), ExistingPreset::Refuse));
    ASSERT_FALSE(store.save("a two", WriteTaskJson(Words(u"x", u"y")), ExistingPreset::Refuse));
    files.addFile(kFolder + "notes.txt", "not a preset");
    files.addFolder(kFolder + "folder.json");
    EXPECT_EQ(store.names(), (std::vector<std::string>{"a two", "b one"}));
    EXPECT_EQ(files.bytesOf(kFolder + "b one.json"), WriteTaskJson(task));

    const PresetRead read = store.load("b one", "/backups");
    ASSERT_TRUE(read.task) << read.problem;
    EXPECT_EQ(read.task->word.OldWord1, u"fernwood");
    EXPECT_EQ(WriteTaskJson(*read.task), WriteTaskJson(task));

    ASSERT_FALSE(store.rename("b one", "c three", ExistingPreset::Refuse));
    EXPECT_EQ(store.names(), (std::vector<std::string>{"a two", "c three"}));
    EXPECT_EQ(files.bytesOf(kFolder + "c three.json"), WriteTaskJson(task));
    ASSERT_FALSE(store.remove("a two"));
    EXPECT_EQ(store.names(), (std::vector<std::string>{"c three"}));
}

TEST_F(PresetStoreTest, ANameInUseIsKeptUnlessTheCallerSaysToReplaceIt)
{
    ASSERT_FALSE(store.save("p", WriteTaskJson(Words(u"old", u"1")), ExistingPreset::Refuse));
    ASSERT_FALSE(store.save("q", WriteTaskJson(Words(u"other", u"2")), ExistingPreset::Refuse));
    const std::string kept = files.bytesOf(kFolder + "p.json");

    EXPECT_TRUE(store.save("p", WriteTaskJson(Words(u"new", u"3")), ExistingPreset::Refuse));
    EXPECT_TRUE(store.rename("q", "p", ExistingPreset::Refuse));
    files.addFile("/in.json", WriteTaskJson(Words(u"imported", u"4")));
    EXPECT_TRUE(store.importFile("/in.json", "p", ExistingPreset::Refuse));
    EXPECT_EQ(files.bytesOf(kFolder + "p.json"), kept);
    EXPECT_EQ(store.names(), (std::vector<std::string>{"p", "q"}));

    ASSERT_FALSE(store.rename("q", "p", ExistingPreset::Replace));
    EXPECT_EQ(store.names(), (std::vector<std::string>{"p"}));
    EXPECT_EQ(store.load("p", "").task->word.OldWord1, u"other");
}

TEST_F(PresetStoreTest, ImportKeepsAValidTaskFileAsItIsAndExportWritesItBack)
{
    const std::string recipe = R"({"Steps": [{"TaskKind": "Replace", "OldWord1": "a", "NewWord1": "b"},
                                            {"TaskKind": "Insert", "InsertText": "top", "Enabled": false}],
                                  "MakeBackup": false})";
    files.addFile("/home/recipe.json", recipe);
    ASSERT_FALSE(store.importFile("/home/recipe.json", PresetStore::NameOfFile("/home/recipe.json"),
                                  ExistingPreset::Refuse));
    EXPECT_EQ(files.bytesOf(kFolder + "recipe.json"), recipe);
    const PresetRead read = store.load("recipe", "");
    ASSERT_TRUE(read.task);
    ASSERT_EQ(read.task->Steps.size(), 2u);
    EXPECT_FALSE(read.task->Steps[1].Enabled);

    files.addFolder("/out");
    ASSERT_FALSE(store.exportTo("recipe", "/out/copy.json"));
    EXPECT_EQ(files.bytesOf("/out/copy.json"), recipe);
    const PresetProblem missingFolder = store.exportTo("recipe", "/nowhere/copy.json");
    ASSERT_TRUE(missingFolder);
    EXPECT_NE(missingFolder->find("/nowhere/copy.json"), std::string::npos);
}

TEST_F(PresetStoreTest, AFileThatIsNoTaskIsRefusedNamingWhyAndNothingChanges)
{
    files.addFile("/broken.json", R"({"TaskKind": "Replace", "NoSuchKey": 1})");
    files.addFile("/text.json", "not json");
    for (const char* path : {"/broken.json", "/text.json", "/missing.json"}) {
        const PresetProblem problem = store.importFile(path, "x", ExistingPreset::Replace);
        ASSERT_TRUE(problem) << path;
        EXPECT_NE(problem->find(path), std::string::npos) << *problem;
    }
    EXPECT_NE(store.importFile("/broken.json", "x", ExistingPreset::Replace)->find("NoSuchKey"), std::string::npos);
    EXPECT_TRUE(store.names().empty());

    // A preset spoilt outside the program is listed, and refused when loaded, naming the fault.
    files.addFolder("/data/Presets");
    files.addFile(kFolder + "spoilt.json", R"({"LineBegin": "three"})");
    EXPECT_EQ(store.names(), (std::vector<std::string>{"spoilt"}));
    const PresetRead read = store.load("spoilt", "");
    EXPECT_FALSE(read.task);
    EXPECT_NE(read.problem.find("\"spoilt\""), std::string::npos) << read.problem;
    EXPECT_NE(read.problem.find("LineBegin"), std::string::npos) << read.problem;
    // Its bytes can still be renamed and exported.
    ASSERT_FALSE(store.rename("spoilt", "kept", ExistingPreset::Refuse));
    EXPECT_EQ(files.bytesOf(kFolder + "kept.json"), R"({"LineBegin": "three"})");
}

TEST_F(PresetStoreTest, ABadNameOrNoDataFolderIsToldAndWritesNothing)
{
    EXPECT_TRUE(store.save("a/b", "{}", ExistingPreset::Replace));
    EXPECT_TRUE(store.save("", "{}", ExistingPreset::Replace));
    EXPECT_FALSE(files.folderExists("/data/Presets"));
    ASSERT_FALSE(store.save("ok", "{}", ExistingPreset::Refuse));
    EXPECT_TRUE(store.rename("ok", "a:b", ExistingPreset::Replace));
    EXPECT_EQ(store.names(), (std::vector<std::string>{"ok"}));

    PresetStore nowhere(files, "");
    EXPECT_TRUE(nowhere.names().empty());
    const PresetProblem problem = nowhere.save("ok", "{}", ExistingPreset::Replace);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("no data folder"), std::string::npos);
}

TEST_F(PresetStoreTest, AFailedWriteLeavesTheOldPresetsAsTheyWere)
{
    ASSERT_FALSE(store.save("a", WriteTaskJson(Words(u"a", u"1")), ExistingPreset::Refuse));
    const std::string kept = files.bytesOf(kFolder + "a.json");
    FaultyFileSystem faulty(files);
    faulty.failWrites = {kFolder + "a.json", kFolder + "b.json"};
    PresetStore failing(faulty, kFolder);
    const PresetProblem saved = failing.save("a", WriteTaskJson(Words(u"a", u"2")), ExistingPreset::Replace);
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("refused"), std::string::npos);
    EXPECT_TRUE(failing.rename("a", "b", ExistingPreset::Refuse));
    EXPECT_EQ(files.bytesOf(kFolder + "a.json"), kept);
    EXPECT_EQ(store.names(), (std::vector<std::string>{"a"}));
}

}  // namespace
