#include "taskfile/task_json.h"

#include "taskfile/task_keys.h"
#include "core/text.h"
#include "platform/utf8.h"

#include <array>
#include <string_view>

namespace {

using Json = TaskJson;

// Names by value, in the order of each enumeration's values.
template <typename Enum, std::size_t N>
const char* Named(Enum value, const std::array<const char*, N>& names)
{
    return names.at(static_cast<std::size_t>(value));
}

// A byte of a task file that was not UTF-8 comes back as that byte; the dump replaces it.
std::string Utf8(std::u16string_view text)
{
    std::string out;
    AppendUtf16AsUtf8(out, text);
    return out;
}

std::string Lines(const std::vector<std::u16string>& lines)
{
    return Utf8(JoinBoxLines(lines));
}

Json EditJson(const EditTask& task)
{
    const WordSettings& w = task.word;
    const LineSettings& l = task.line;
    const TextSettings& t = task.text;
    const InsertSettings& i = task.insert;
    const MatchOptions& m = task.match;
    return Json{
        {"TaskKind", Named(task.TaskKind, std::array{"None", "Replace", "Insert"})},
        {"ReplaceKind", Named(task.ReplaceKind, std::array{"Word", "Line", "Text"})},
        {"WordMode", Named(w.WordMode, std::array{"WordsInLine", "ContentBetween", "LengthInLine", "WordModeNone"})},
        {"OldWord1", Utf8(w.OldWord1)},
        {"NewWord1", Utf8(w.NewWord1)},
        {"OldWord2", Utf8(w.OldWord2)},
        {"NewWord2", Utf8(w.NewWord2)},
        {"BetweenFirst", Utf8(w.BetweenFirst)},
        {"BetweenSecond", Utf8(w.BetweenSecond)},
        {"BetweenNewWord", Utf8(w.BetweenNewWord)},
        {"ReplaceDelimiters", w.ReplaceDelimiters},
        {"LengthDirection", Named(w.LengthDirection, std::array{"FromHead", "FromEnd"})},
        {"LengthBegin", w.LengthBegin},
        {"LengthCount", w.LengthCount},
        {"LengthNewWord", Utf8(w.LengthNewWord)},
        {"ReduceSpaces", w.ReduceSpaces},
        {"RemoveLeadingControls", w.RemoveLeadingControls},
        {"LineMode", Named(l.LineMode, std::array{"LinesByContent", "LinesByPosition", "LineModeNone"})},
        {"LineRule", Named(l.LineRule, std::array{"ReplaceIncluding", "KeepIncluding"})},
        {"LineTerm1", Utf8(l.LineTerm1)},
        {"LineJoin", Named(l.LineJoin, std::array{"Or", "And"})},
        {"LineTerm2", Utf8(l.LineTerm2)},
        {"LineReplacement", Utf8(l.LineReplacement)},
        {"LineFrom", Named(l.LineFrom, std::array{"Top", "Bottom"})},
        {"LineBegin", l.LineBegin},
        {"LineCount", l.LineCount},
        {"LineNewText", Lines(l.LineNewText)},
        {"RemoveEmptyLines", l.RemoveEmptyLines},
        {"SqueezeEmptyLines", l.SqueezeEmptyLines},
        {"TextMode", Named(t.TextMode, std::array{"ReplaceTextMode", "ReplaceRangeMode"})},
        {"OldText", Lines(t.OldText)},
        {"RangeFrom", Utf8(t.RangeFrom)},
        {"RangeTo", Utf8(t.RangeTo)},
        {"RemoveRangeEnds", t.RemoveRangeEnds},
        {"NewText", Lines(t.NewText)},
        {"InsertMode", Named(i.InsertMode, std::array{"InsertAtWord", "InsertAtPosition"})},
        {"AnchorWord", Utf8(i.AnchorWord)},
        {"InsertBefore", i.InsertBefore},
        {"InsertFrom", Named(i.InsertFrom, std::array{"LineHead", "LineEnd", "FileTop", "FileBottom"})},
        {"InsertPosition", i.InsertPosition},
        {"SkipEmptyLines", i.SkipEmptyLines},
        {"InsertText", Lines(i.InsertText)},
        {"InsertLineText", Utf8(i.InsertLineText)},
        {"RegularExpression", m.RegularExpression},
        {"MatchCase", m.MatchCase},
        {"WholeWord", m.WholeWord},
        {"EveryOccurrence", m.EveryOccurrence},
        {"PreserveCase", m.PreserveCase},
    };
}

void AddSaveKeys(const SaveSettings& save, Json& json)
{
    json["OverwriteOriginal"] = save.OverwriteOriginal;
    json["MakeBackup"] = save.MakeBackup;
    json["BackupFolder"] = save.BackupFolder;
    json["ResultsFolder"] = save.ResultsFolder;
    json["KeepFormat"] = save.Form == SaveForm::KeepFormat;
    json["SaveUnicode"] = save.Form == SaveForm::Unicode;
    json["Encoding"] = NameOf(save.Encoding);
    json["SaveToSubfolders"] = save.SaveToSubfolders;
    json["RenameConflict"] = save.RenameConflict;
}

}  // namespace

std::string WriteTaskJson(const EditTask& task)
{
    Json json = Json::object();
    if (IsRecipe(task)) {
        Json steps = Json::array();
        for (const RecipeStep& step : task.Steps) {
            Json edit = EditJson(step.edit);
            edit["Enabled"] = step.Enabled;
            steps.push_back(std::move(edit));
        }
        json["Steps"] = std::move(steps);
    } else {
        json = EditJson(task);
    }
    AddSaveKeys(task.save, json);
    // Texts and folder names may hold any bytes: what is not UTF-8 is replaced rather than refused.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
