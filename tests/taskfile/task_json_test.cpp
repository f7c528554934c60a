#include "taskfile/task_json.h"
#include "taskfile/task_keys.h"
#include "taskfile/task_file_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kDefaultBackups = "/data/Backups";

// The message of the TaskFileError the task text is refused with, or "" when it is read.
std::string RefusalOf(const std::string& json)
{
    try {
        ReadTaskJson(json, kDefaultBackups);
    } catch (const TaskFileError& error) {
        return error.what();
    }
    return "";
}

TEST(ReadTaskJson, AnEmptyTaskKeepsEveryDefaultButTheBackupFolderItIsGiven)
{
    const EditTask task = ReadTaskJson("{}", kDefaultBackups);
    const EditTask defaults;
    EXPECT_EQ(task.TaskKind, defaults.TaskKind);
    EXPECT_EQ(task.ReplaceKind, defaults.ReplaceKind);
    EXPECT_EQ(task.save.BackupFolder, kDefaultBackups);
    EXPECT_EQ(task.save.Form, defaults.save.Form);
    EXPECT_EQ(task.line.LineBegin, defaults.line.LineBegin);
    EXPECT_EQ(task.insert.InsertBefore, defaults.insert.InsertBefore);
    EXPECT_TRUE(task.text.OldText.empty());
    EXPECT_EQ(ReadTaskJson(R"({"BackupFolder":"/elsewhere"})", kDefaultBackups).save.BackupFolder, "/elsewhere");
    EXPECT_EQ(ReadTaskJson(R"({"BackupFolder":""})", kDefaultBackups).save.BackupFolder, "");
}

// Each kind of value a key takes, at the ends of its range where it has one.
TEST(ReadTaskJson, EachKindOfValueReachesItsSetting)
{
    using Lines = std::vector<std::u16string>;
    struct Case {
        const char* json;
        std::function<bool(const EditTask&)> holds;
    };
    const Case cases[] = {
        {R"({"TaskKind":"Insert"})", [](const EditTask& t) { return t.TaskKind == TaskKind::Insert; }},
        {R"({"ReplaceKind":"Text"})", [](const EditTask& t) { return t.ReplaceKind == ReplaceKind::Text; }},
        {R"({"TextMode":"ReplaceRangeMode"})", [](const EditTask& t) { return t.text.TextMode == TextMode::ReplaceRangeMode; }},
        {R"({"InsertFrom":0})", [](const EditTask& t) { return t.insert.InsertFrom == InsertFrom::LineHead; }},
        {R"({"InsertFrom":3})", [](const EditTask& t) { return t.insert.InsertFrom == InsertFrom::FileBottom; }},
        {R"({"InsertFrom":"LineEnd"})", [](const EditTask& t) { return t.insert.InsertFrom == InsertFrom::LineEnd; }},
        {R"({"LineJoin":1})", [](const EditTask& t) { return t.line.LineJoin == LineJoin::And; }},
        {R"({"LineBegin":1})", [](const EditTask& t) { return t.line.LineBegin == 1; }},
        {R"({"LineBegin":32000})", [](const EditTask& t) { return t.line.LineBegin == 32000; }},
        {R"({"InsertPosition":32000})", [](const EditTask& t) { return t.insert.InsertPosition == 32000; }},
        {R"({"MakeBackup":false})", [](const EditTask& t) { return !t.save.MakeBackup; }},
        {R"({"WholeWord":true})", [](const EditTask& t) { return t.match.WholeWord; }},
        {R"({"OldWord1":"caf\u00e9 \ud83d\ude00"})",
         [](const EditTask& t) { return t.word.OldWord1 == u"caf\u00e9 \U0001F600"; }},
        {R"({"AnchorWord":""})", [](const EditTask& t) { return t.insert.AnchorWord.empty(); }},
        // A box splits at every kind of break; a final break adds no line.
        {R"({"NewText":"a\r\nb\rc\n"})", [](const EditTask& t) { return t.text.NewText == Lines{u"a", u"b", u"c"}; }},
        {R"({"InsertText":"\n"})", [](const EditTask& t) { return t.insert.InsertText == Lines{u""}; }},
        {R"({"LineNewText":""})", [](const EditTask& t) { return t.line.LineNewText.empty(); }},
        {R"({"ResultsFolder":"/out"})", [](const EditTask& t) { return t.save.ResultsFolder == "/out"; }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.holds(ReadTaskJson(c.json, kDefaultBackups))) << c.json;
}

TEST(ReadTaskJson, SaveUnicodeAloneChoosesTheUnicodeFormOverTheDefaultKeepFormat)
{
    struct Case {
        const char* json;
        SaveForm form;
    };
    const Case cases[] = {
        {R"({"SaveUnicode":true})", SaveForm::Unicode},
        {R"({"SaveUnicode":true,"KeepFormat":false})", SaveForm::Unicode},
        {R"({"SaveUnicode":false,"KeepFormat":false})", SaveForm::Plain},
        {R"({"KeepFormat":true})", SaveForm::KeepFormat},
        {R"({})", SaveForm::KeepFormat},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadTaskJson(c.json, kDefaultBackups).save.Form, c.form) << c.json;
    EXPECT_EQ(RefusalOf(R"({"SaveUnicode":true,"KeepFormat":true})"),
              "task keys \"KeepFormat\" and \"SaveUnicode\" cannot both be true");
}

TEST(ReadTaskJson, ARefusalNamesTheKeyAndWhatItTakes)
{
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {"[]", "the task file must hold one JSON object"},
        {R"("x")", "the task file must hold one JSON object"},
        {R"({"Oldtext":"x"})", "unknown task key \"Oldtext\""},
        {R"({"MakeBackup":1})", "task key \"MakeBackup\": expected true or false"},
        {R"({"OldText":5})", "task key \"OldText\": expected a string"},
        {R"({"LineBegin":0})", "task key \"LineBegin\": expected a whole number from 1 to 32000"},
        {R"({"LineBegin":32001})", "task key \"LineBegin\": expected a whole number from 1 to 32000"},
        {R"({"LineCount":2.5})", "task key \"LineCount\": expected a whole number from 1 to 32000"},
        {R"({"LineCount":"2"})", "task key \"LineCount\": expected a whole number from 1 to 32000"},
        {R"({"InsertFrom":4})", "task key \"InsertFrom\": expected a whole number from 0 to 3"},
        {R"({"InsertFrom":-1})", "task key \"InsertFrom\": expected a whole number from 0 to 3"},
        {R"({"InsertFrom":true})", "task key \"InsertFrom\": expected an item index from 0 to 3 or an item name"},
        {R"({"InsertFrom":"Top"})", "task key \"InsertFrom\": expected one of LineHead, LineEnd, FileTop, FileBottom"},
        {R"({"TextMode":0})", "task key \"TextMode\": expected a string"},
        {R"({"TextMode":"Range"})", "task key \"TextMode\": expected one of ReplaceTextMode, ReplaceRangeMode"},
        {R"({"RangeFrom":"a\nb"})", "task key \"RangeFrom\": a one-line text may not hold a line break"},
        {R"({"InsertLineText":"a\r"})", "task key \"InsertLineText\": a one-line text may not hold a line break"},
        {R"({"OldText":"x","OldText":"y"})", "task key \"OldText\" is given twice"},
        {R"({"RemoveEmptyLines":true,"SqueezeEmptyLines":true})",
         "task keys \"RemoveEmptyLines\" and \"SqueezeEmptyLines\" cannot both be true"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefusalOf(c.json), c.message) << c.json;
    for (const char* broken : {"", "{", R"({"MakeBackup":true,})", "{} {}"}) {
        const std::string refusal = RefusalOf(broken);
        EXPECT_EQ(refusal.rfind("the task file is not valid JSON: ", 0), 0u) << broken << ": " << refusal;
    }
}

TEST(ReadTaskJson, ARecipeKeepsEachStepsOwnSettingsAndTheSaveOptionsOnce)
{
    // Match options on steps whose finds are not compiled: a build without PCRE2 reads them as well.
    const EditTask task = ReadTaskJson(R"({"MakeBackup": false, "KeepFormat": false, "Steps": [
        {"TaskKind": "Replace", "WordMode": "LengthInLine", "OldWord1": "a", "NewWord1": "b", "MatchCase": false},
        {"TaskKind": "Insert", "InsertText": "x", "AnchorWord": "b", "Enabled": false},
        {"TaskKind": "Insert", "InsertMode": "InsertAtPosition", "InsertText": "c\nd", "WholeWord": true,
         "Enabled": true}]})",
                                       kDefaultBackups);
    ASSERT_EQ(task.Steps.size(), 3u);
    EXPECT_FALSE(task.save.MakeBackup);
    EXPECT_EQ(task.save.Form, SaveForm::Plain);
    EXPECT_EQ(task.save.BackupFolder, kDefaultBackups);
    EXPECT_EQ(task.TaskKind, TaskKind::None);
    EXPECT_TRUE(task.Steps[0].Enabled && !task.Steps[1].Enabled && task.Steps[2].Enabled);
    EXPECT_EQ(task.Steps[0].edit.word.OldWord1, u"a");
    EXPECT_FALSE(task.Steps[0].edit.match.MatchCase);
    EXPECT_TRUE(task.Steps[1].edit.match.MatchCase);
    EXPECT_EQ(task.Steps[1].edit.TaskKind, TaskKind::Insert);
    EXPECT_EQ(task.Steps[2].edit.insert.InsertText, (std::vector<std::u16string>{u"c", u"d"}));
    EXPECT_TRUE(task.Steps[2].edit.match.WholeWord);
    EXPECT_EQ(EditsOf(task), (std::vector<const EditTask*>{&task.Steps[0].edit, &task.Steps[2].edit}));
    // A key given twice in two steps is no repeat; in one step it is.
    EXPECT_EQ(RefusalOf(R"({"Steps": [{"OldWord1": "a"}, {"OldWord1": "b"}]})"), "");
    EXPECT_EQ(RefusalOf(R"({"Steps": [{"OldWord1": "a"}, {"OldWord1": "b", "OldWord1": "c"}]})"),
              "step 2: task key \"OldWord1\" is given twice");
    EXPECT_EQ(RefusalOf(R"({"Steps": [{"Encoding": "utf-8"}]})"),
              "step 1: task key \"Encoding\" is a save option: it belongs beside \"Steps\", for every step at once");
    EXPECT_EQ(RefusalOf(R"({"Steps": [{"LineBegin": 0}]})"),
              "step 1: task key \"LineBegin\": expected a whole number from 1 to 32000");
    EXPECT_EQ(RefusalOf(R"({"Steps": {"OldWord1": "a"}})"),
              "task key \"Steps\": expected a list of one or more task objects");
}

// Every setting away from its default, alone and as the steps of a recipe: written and read
// back, the task is the same, and writing it again gives the same text.
TEST(WriteTaskJson, ATaskAndARecipeComeBackAsTheyWere)
{
    EditTask edit;
    edit.TaskKind = TaskKind::Insert;
    edit.ReplaceKind = ReplaceKind::Text;
    edit.word = {WordMode::LengthInLine, u"a", u"b", u"c", u"d", u"e", u"f", u"g", true, LengthDirection::FromEnd,
                 7, 32000, u"Straße", true, true};
    edit.line = {LineMode::LinesByPosition, LineRule::KeepIncluding, u"t1", LineJoin::And, u"t2", u"r",
                 LineFrom::Bottom, 3, 4, {u"x", u""}, false, true};
    edit.text = {TextMode::ReplaceRangeMode, {u"o1", u"o2"}, u"from", u"to", true, {u"", u"n\u00e9"}};
    edit.insert = {InsertMode::InsertAtPosition, u"anchor", false, InsertFrom::FileBottom, 9, false, {u"i1", u"i2"},
                   u"line \U0001F600"};
    edit.match = {false, false, true, true, true};
    edit.save = {false, false, "/b", "/r", SaveForm::Unicode, *EncodingChoiceNamed("windows-1252"), false, false};
    EditTask recipe;
    recipe.save = edit.save;
    recipe.save.Form = SaveForm::Plain;
    recipe.Steps = {{edit, false}, {EditTask{}, true}};
    for (const EditTask& task : {edit, EditTask{}, recipe}) {
        const std::string written = WriteTaskJson(task);
        const EditTask read = ReadTaskJson(written, kDefaultBackups);
        EXPECT_EQ(WriteTaskJson(read), written);
        EXPECT_EQ(read.Steps.size(), task.Steps.size());
    }
    const EditTask read = ReadTaskJson(WriteTaskJson(edit), kDefaultBackups);
    EXPECT_EQ(read.word.LengthNewWord, u"Straße");
    EXPECT_EQ(read.text.NewText, edit.text.NewText);
    EXPECT_EQ(read.line.LineNewText, edit.line.LineNewText);
    EXPECT_EQ(read.insert.InsertLineText, edit.insert.InsertLineText);
    EXPECT_EQ(read.save.Form, SaveForm::Unicode);
    EXPECT_EQ(NameOf(read.save.Encoding), "windows-1252");
    EXPECT_TRUE(read.match.PreserveCase && read.match.WholeWord && !read.match.MatchCase);
    const EditTask readRecipe = ReadTaskJson(WriteTaskJson(recipe), kDefaultBackups);
    ASSERT_EQ(readRecipe.Steps.size(), 2u);
    EXPECT_FALSE(readRecipe.Steps[0].Enabled);
    EXPECT_EQ(readRecipe.Steps[0].edit.insert.InsertText, edit.insert.InsertText);
    EXPECT_EQ(readRecipe.Steps[0].edit.save.BackupFolder, "") << "a step keeps no save options";
    EXPECT_EQ(readRecipe.save.Form, SaveForm::Plain);

    // Each key the reader knows is written, and no other.
    std::vector<std::string> written;
    const nlohmann::json editJson = nlohmann::json::parse(WriteTaskJson(edit));
    for (const auto& entry : editJson.items())
        written.push_back(entry.key());
    EXPECT_EQ(written, TaskKeys());
}

#ifndef QUENBROOK_NO_PCRE2
TEST(ReadTaskJson, ABadPatternIsRefusedByItsBoxsKeyWithItsPosition)
{
    struct Case {
        const char* json;
        const char* start;
    };
    const Case cases[] = {
        {R"({"TaskKind":"Replace","ReplaceKind":"Text","RegularExpression":true,"OldText":"ab("})",
         // Positions count from 1: the missing parenthesis is found past the third character.
         "task key \"OldText\": the regular expression is not valid at position 4: "},
        {R"j({"TaskKind":"Replace","RegularExpression":true,"OldWord1":"(a)","NewWord1":"$2"})j",
         "task key \"NewWord1\": the new text is not valid at position "},
    };
    for (const Case& c : cases) {
        const std::string refusal = RefusalOf(c.json);
        EXPECT_EQ(refusal.rfind(c.start, 0), 0u) << refusal;
    }
    EXPECT_EQ(RefusalOf(R"({"TaskKind":"Replace","ReplaceKind":"Text","OldText":"ab("})"), "")
        << "a literal find text is never a pattern";
}
#endif

}  // namespace
