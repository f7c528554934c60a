/*
 * Checks which refusals an edit task and its output folders earn, compared as message texts in the
 * order they come back. Each table row starts from a default task, or from a memory file system
 * that holds only /out, and changes just what its case needs, so the rows do not affect one
 * another but do depend on the defaults. The last test trims typed folders, prepares them and
 * looks at which ones were made.
 */
#include "run/validate_edit_task.h"
#include "run/output_files.h"
#include "tests/fakes/memory_file_system.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Only /out exists, so /new can be made in one step while /x/y lacks its parent.
MemoryFileSystem Folders()
{
    MemoryFileSystem files;
    files.addFolder("/out");
    return files;
}

using Messages = std::vector<std::string>;

Messages Texts(const std::vector<Refusal>& refusals)
{
    Messages texts;
    for (Refusal refusal : refusals)
        texts.emplace_back(RefusalText(refusal));
    return texts;
}

TEST(ValidateEditTask, TaskChecks)
{
    struct Case {
        const char* name;
        void (*set)(EditTask&);
        Messages expected;
    };
    // Rows that set no mode rely on the task's defaults: word replacement, which needs one old
    // word, and line terms joined by Or. One filled box is enough for Or, while And needs both.
    // The length and position modes pass with their boxes untouched.
    const Case cases[] = {
        {"words: only the second old word", [](EditTask& t) { t.word.OldWord2 = u"x"; }, {}},
        {"words: none", [](EditTask&) {}, {"No old word for removing word!"}},
        {"between: one delimiter",
         [](EditTask& t) { t.word.WordMode = WordMode::ContentBetween, t.word.BetweenFirst = u"<"; },
         {"No both words for removing content!"}},
        {"length: never", [](EditTask& t) { t.word.WordMode = WordMode::LengthInLine; }, {}},
        {"word none", [](EditTask& t) { t.word.WordMode = WordMode::WordModeNone; }, {"No settings for removing word!"}},
        {"lines And with one term",
         [](EditTask& t) { t.ReplaceKind = ReplaceKind::Line, t.line.LineJoin = LineJoin::And, t.line.LineTerm1 = u"a"; },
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
             // With only From empty the message names that box; with both empty a single message
             // covers the two.
             t.ReplaceKind = ReplaceKind::Text, t.text.TextMode = TextMode::ReplaceRangeMode, t.text.RangeTo = u"b";
         },
         {"There is nothing in From text box!"}},
        {"range from is a space",
         [](EditTask& t) {
             // A space is a real delimiter here, so it must not be taken for an empty box.
             t.ReplaceKind = ReplaceKind::Text, t.text.TextMode = TextMode::ReplaceRangeMode;
             t.text.RangeFrom = u" ", t.text.RangeTo = u"b";
         },
         {}},
        {"insert at word, nothing", [](EditTask& t) { t.TaskKind = TaskKind::Insert; },
         {"There is no existing word!", "There is no new text to insert!"}},
        {"insert into lines without line text",
         [](EditTask& t) {
             // InsertText is filled, but it does not count when inserting into lines, so the task
             // is still refused. The next row passes with the same text because it goes to the
             // bottom of the file.
             t.TaskKind = TaskKind::Insert, t.insert.InsertMode = InsertMode::InsertAtPosition;
             t.insert.InsertText = {u"x"};
         },
         {"There is no new text to insert!"}},
        {"insert into file with text",
         [](EditTask& t) {
             t.TaskKind = TaskKind::Insert, t.insert.InsertMode = InsertMode::InsertAtPosition;
             t.insert.InsertFrom = InsertFrom::FileBottom, t.insert.InsertText = {u"x"};
         },
         {}},
#ifndef QUENBROOK_NO_PCRE2
        {"bad pattern", [](EditTask& t) { t.word.OldWord1 = u"(", t.match.RegularExpression = true; },
         {"The regular expression is not valid!"}},
        {"bad pattern after an empty box", [](EditTask& t) {
             // The empty second box is reported alone: the bad pattern in the first adds no
             // message of its own.
             t.ReplaceKind = ReplaceKind::Line, t.line.LineJoin = LineJoin::And, t.line.LineTerm1 = u"(";
             t.match.RegularExpression = true;
         },
         {"No both words for removing lines!"}},
        {"pattern text as a literal", [](EditTask& t) { t.word.OldWord1 = u"(", t.match.MatchCase = false; }, {}},
#endif
    };
    for (const Case& c : cases) {
        EditTask task;
        // Set before the row's own changes, so that the insert rows can override it.
        task.TaskKind = TaskKind::Replace;
        c.set(task);
        EXPECT_EQ(Texts(ValidateEditTask(task)), c.expected) << c.name;
    }
}

TEST(PrepareOutputFolders, FolderChecks)
{
    struct Case {
        const char* name;
        bool overwrite, backup;
        std::string results, backupFolder;
        Messages expected;
    };
    // The folders are compared as typed, so a trailing separator or another letter case makes them
    // differ. They are compared when MakeBackup is on, even in a results-folder run; with it off,
    // equal folders pass. An overwriting run does not check the results folder: the last row gets
    // no message about it though /x/y cannot be made.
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
        // New for each row, since preparing can make folders that would change what a later row
        // finds.
        MemoryFileSystem files = Folders();
        SaveSettings save;
        save.OverwriteOriginal = c.overwrite;
        save.MakeBackup = c.backup;
        save.ResultsFolder = c.results;
        save.BackupFolder = c.backupFolder;
        const std::vector<Refusal> refusals = PrepareOutputFolders(files, save);
        EXPECT_EQ(Texts(refusals), c.expected) << c.name;
        for (Refusal refusal : refusals)
            EXPECT_TRUE(IsFolderRefusal(refusal)) << c.name;
    }
}

TEST(PrepareOutputFolders, TrimmedFoldersAndOneLevelMade)
{
    MemoryFileSystem files = Folders();
    SaveSettings typed;
    typed.OverwriteOriginal = false;
    typed.ResultsFolder = "  /new\t\n";
    typed.BackupFolder = " /b ";
    const SaveSettings save = TrimmedFolders(typed);
    EXPECT_EQ(save.ResultsFolder, "/new");
    EXPECT_EQ(save.BackupFolder, "/b");
    EXPECT_EQ(typed.ResultsFolder, "  /new\t\n") << "trimming reads only";

    // /new is missing but its parent is the root, so it is made and nothing is refused.
    EXPECT_TRUE(PrepareOutputFolders(files, save).empty());
    EXPECT_TRUE(files.folderExists("/new"));
    EXPECT_FALSE(files.folderExists("/b")) << "no backup folder is made for a results-folder run";
}

}  // namespace
