#include "run/validate_edit_task.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Folders in memory: creation succeeds when the parent exists.
class MemoryFolders final : public FileSystem {
public:
    std::set<std::string> folders = {"/", "/out"};
    bool fileExists(const std::string&) const override { return false; }
    bool folderExists(const std::string& p) const override { return folders.count(p) != 0; }
    bool createFolder(const std::string& p) override
    {
        const auto slash = p.find_last_of('/');
        if (p.empty() || slash == std::string::npos || !folders.count(slash == 0 ? "/" : p.substr(0, slash)))
            return false;
        folders.insert(p);
        return true;
    }
    IoStatus copyFile(const std::string&, const std::string&) override { return {}; }
    void resetAttributes(const std::string&) override {}
    void deleteFile(const std::string&) override {}
    IoStatus readFile(const std::string&, std::string&) override { return {}; }
    IoStatus replaceFileWith(const std::string&, const ContentWriter&) override { return {}; }
    std::vector<FolderEntry> listFolder(const std::string&) override { return {}; }
};

using Messages = std::vector<std::string>;

TEST(ValidateEditTask, TaskChecks)
{
    struct Case {
        const char* name;
        void (*set)(EditTask&);
        Messages expected;
    };
    const Case cases[] = {
        {"words: only the second old word", [](EditTask& t) { t.word.OldWord2 = u"x"; }, {}},
        {"words: none", [](EditTask&) {}, {"No old word for removing word!"}},
        {"between: one delimiter",
         [](EditTask& t) { t.word.WordMode = WordMode::ContentBetween, t.word.BetweenFirst = u"<"; },
         {"No both words for removing content!"}},
        {"length: never", [](EditTask& t) { t.word.WordMode = WordMode::LengthInLine; }, {}},
        {"word none", [](EditTask& t) { t.word.WordMode = WordMode::WordModeNone; }, {"No settings for removing word!"}},
        {"lines And with one term",
         [](EditTask& t) { t.ReplaceKind = ReplaceKind::Line, t.line.LineJoin = 1, t.line.LineTerm1 = u"a"; },
         {"No both words for removing lines!"}},
        {"lines Or with one term", [](EditTask& t) { t.ReplaceKind = ReplaceKind::Line, t.line.LineTerm2 = u"a"; }, {}},
        {"lines Or without terms", [](EditTask& t) { t.ReplaceKind = ReplaceKind::Line; }, {"No words for removing lines!"}},
        {"lines by position", [](EditTask& t) { t.ReplaceKind = ReplaceKind::Line, t.line.LineMode = LineMode::LinesByPosition; }, {}},
        {"line none", [](EditTask& t) { t.ReplaceKind = ReplaceKind::Line, t.line.LineMode = LineMode::LineModeNone; },
         {"No options for removing lines!"}},
        {"text without old", [](EditTask& t) { t.ReplaceKind = ReplaceKind::Text; }, {"There is no any input to replace!"}},
        {"range empty",
         [](EditTask& t) { t.ReplaceKind = ReplaceKind::Text, t.text.TextMode = TextMode::ReplaceRangeMode; },
         {"There is nothing in From and To text box!"}},
        {"range without from",
         [](EditTask& t) {
             t.ReplaceKind = ReplaceKind::Text, t.text.TextMode = TextMode::ReplaceRangeMode, t.text.RangeTo = u"b";
         },
         {"There is nothing in From text box!"}},
        {"range from is a space",
         [](EditTask& t) {
             t.ReplaceKind = ReplaceKind::Text, t.text.TextMode = TextMode::ReplaceRangeMode;
             t.text.RangeFrom = u" ", t.text.RangeTo = u"b";
         },
         {}},
        {"insert at word, nothing", [](EditTask& t) { t.TaskKind = TaskKind::Insert; },
         {"There is no existing word!", "There is no new text to insert!"}},
        {"insert into lines without line text",
         [](EditTask& t) {
             t.TaskKind = TaskKind::Insert, t.insert.InsertMode = InsertMode::InsertAtPosition;
             t.insert.InsertText = {u"x"};
         },
         {"There is no new text to insert!"}},
        {"insert into file with text",
         [](EditTask& t) {
             t.TaskKind = TaskKind::Insert, t.insert.InsertMode = InsertMode::InsertAtPosition;
             t.insert.InsertFrom = 3, t.insert.InsertText = {u"x"};
         },
         {}},
    };
    for (const Case& c : cases) {
        MemoryFolders files;
        EditTask task;
        task.TaskKind = TaskKind::Replace;
        task.save.BackupFolder = "/backup";
        c.set(task);
        EXPECT_EQ(ValidateEditTask(task, true, 1, files).messages, c.expected) << c.name;
        EXPECT_EQ(ValidateEditTask(task, false, 1, files).messages, c.expected) << c.name;
    }
}

TEST(ValidateEditTask, FolderChecks)
{
    struct Case {
        const char* name;
        bool overwrite, backup;
        std::string results, backupFolder;
        Messages expected;
    };
    const Case cases[] = {
        {"empty results box", false, false, "", "/b", {"You have not set a valid results folder!"}},
        {"results two levels deep", false, false, "/x/y", "/b", {"You have not set a valid results folder!"}},
        {"hidden backup still compared", false, true, "/out", "/out", {"Results folder can't be same as backup folder!"}},
        {"no backup, same folders pass", false, false, "/out", "/out", {}},
        {"trailing separator differs", false, true, "/out", "/out/", {}},
        {"letter case differs", false, true, "/out", "/Out", {}},
        {"all three", true, true, "/x/y", "/x/y",
         {"You have not set a valid backup folder!", "Results folder can't be same as backup folder!"}},
    };
    for (const Case& c : cases) {
        MemoryFolders files;
        EditTask task;
        task.TaskKind = TaskKind::Replace;
        task.word.OldWord1 = u"x";
        task.save.OverwriteOriginal = c.overwrite;
        task.save.MakeBackup = c.backup;
        task.save.ResultsFolder = c.results;
        task.save.BackupFolder = c.backupFolder;
        const Validation v = ValidateEditTask(task, false, 1, files);
        EXPECT_EQ(v.messages, c.expected) << c.name;
        EXPECT_EQ(v.folderCheckFailed, !c.expected.empty()) << c.name;
        EXPECT_TRUE(ValidateEditTask(task, true, 1, files).ok()) << c.name << ": a preview skips folder checks";
    }
}

TEST(ValidateEditTask, TrimsFoldersAndCreatesOneLevel)
{
    MemoryFolders files;
    EditTask task;
    task.TaskKind = TaskKind::Replace;
    task.save.OverwriteOriginal = false;
    task.save.ResultsFolder = "  /new\t\n";
    task.save.BackupFolder = " /b ";
    const Validation v = ValidateEditTask(task, false, 1, files);
    EXPECT_EQ(v.messages, Messages{"No old word for removing word!"});
    EXPECT_EQ(task.save.ResultsFolder, "/new");
    EXPECT_EQ(task.save.BackupFolder, "/b");
    EXPECT_TRUE(files.folderExists("/new")) << "created, and stays created though the task check refused";

    EditTask preview;
    preview.save.ResultsFolder = "  /typed ";
    ValidateEditTask(preview, true, 1, files);
    EXPECT_EQ(preview.save.ResultsFolder, "  /typed ");
    EXPECT_EQ(ValidateEditTask(preview, true, 0, files).messages, Messages{kNoFilesMessage});
}

}  // namespace
