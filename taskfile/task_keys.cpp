#include "taskfile/task_keys.h"

#include "platform/printable_text.h"
#include "taskfile/task_file_error.h"
#include "core/text.h"
#include "platform/utf8.h"

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

using Json = TaskJson;

std::string QuotedKey(const std::string& key)
{
    return Json(CutForEcho(key)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

[[noreturn]] void Refuse(const std::string& key, const std::string& what)
{
    throw TaskFileError("task key " + QuotedKey(key) + ": " + what);
}

namespace {

using Setter = std::function<void(EditTask&, const Json&, const std::string& key)>;


bool Flag(const Json& value, const std::string& key)
{
    if (!value.is_boolean())
        Refuse(key, "expected true or false");
    return value.get<bool>();
}

int Integer(const Json& value, const std::string& key, int low, int high)
{
    if (!value.is_number_integer())
        Refuse(key, "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    const auto number = value.get<long long>();
    if (number < low || number > high)
        Refuse(key, "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(number);
}

std::string String(const Json& value, const std::string& key)
{
    if (!value.is_string())
        Refuse(key, "expected a string");
    std::string text = value.get<std::string>();
    // A NUL would cut the text short wherever it meets the system (a folder name above all).
    if (text.find('\0') != std::string::npos)
        Refuse(key, "a text may not hold a NUL character");
    return text;
}

std::u16string OneLine(const Json& value, const std::string& key)
{
    const std::string text = String(value, key);
    if (text.find_first_of("\r\n") != std::string::npos)
        Refuse(key, "a one-line text may not hold a line break");
    return Utf8ToUtf16(text);
}

std::vector<std::u16string> BoxLines(const Json& value, const std::string& key)
{
    return SplitBoxText(Utf8ToUtf16(String(value, key)));
}

template <typename Enum>
Enum Choice(const Json& value, const std::string& key, const std::vector<std::pair<const char*, Enum>>& names)
{
    const std::string text = String(value, key);
    for (const auto& [name, choice] : names)
        if (text == name)
            return choice;
    std::string allowed;
    for (const auto& entry : names)
        allowed += (allowed.empty() ? "" : ", ") + std::string(entry.first);
    Refuse(key, "expected one of " + allowed);
}

// Builds setters from a member pointer, so each key is one line of the table.
template <typename Group, typename Field>
Setter Member(Group EditTask::*group, Field Group::*field, Field (*convert)(const Json&, const std::string&))
{
    return [=](EditTask& task, const Json& value, const std::string& key) {
        task.*group.*field = convert(value, key);
    };
}

// A choice list: its item's 0-based index, as the window's list numbers them, or its value's name.
template <typename Group, typename Enum>
Setter ListChoice(Group EditTask::*group, Enum Group::*field, std::vector<std::pair<const char*, Enum>> names)
{
    return [=](EditTask& task, const Json& value, const std::string& key) {
        if (value.is_string()) {
            task.*group.*field = Choice(value, key, names);
            return;
        }
        const int last = static_cast<int>(names.size()) - 1;
        if (!value.is_number_integer())
            Refuse(key, "expected an item index from 0 to " + std::to_string(last) + " or an item name");
        task.*group.*field = static_cast<Enum>(Integer(value, key, 0, last));
    };
}

template <typename Group>
Setter Number(Group EditTask::*group, int Group::*field, int low, int high)
{
    return [=](EditTask& task, const Json& value, const std::string& key) {
        task.*group.*field = Integer(value, key, low, high);
    };
}

template <typename Group, typename Enum>
Setter Mode(Group EditTask::*group, Enum Group::*field, std::vector<std::pair<const char*, Enum>> names)
{
    return [=](EditTask& task, const Json& value, const std::string& key) {
        task.*group.*field = Choice(value, key, names);
    };
}

EncodingChoice Encoding(const Json& value, const std::string& key)
{
    if (const std::optional<EncodingChoice> choice = EncodingChoiceNamed(String(value, key)))
        return *choice;
    std::string names;
    for (const std::string_view name : kNamedEncodings)
        names += std::string(", ") + std::string(name);
    Refuse(key, "expected \"auto\", \"utf-8\" or an encoding name" + names);
}

// A key whose value is checked as it comes and read later, with the keys it goes with.
template <typename Value>
Setter CheckedOnly(Value (*convert)(const Json&, const std::string&))
{
    return [=](EditTask&, const Json& value, const std::string& key) { convert(value, key); };
}

const std::map<std::string, Setter>& Setters()
{
    using W = WordSettings;
    using L = LineSettings;
    using T = TextSettings;
    using I = InsertSettings;
    using S = SaveSettings;
    using M = MatchOptions;
    constexpr auto word = &EditTask::word;
    constexpr auto line = &EditTask::line;
    constexpr auto text = &EditTask::text;
    constexpr auto insert = &EditTask::insert;
    constexpr auto save = &EditTask::save;
    static const std::map<std::string, Setter> setters = {
        {"TaskKind",
         [](EditTask& task, const Json& value, const std::string& key) {
             task.TaskKind = Choice<TaskKind>(
                 value, key, {{"None", TaskKind::None}, {"Replace", TaskKind::Replace}, {"Insert", TaskKind::Insert}});
         }},
        {"ReplaceKind",
         [](EditTask& task, const Json& value, const std::string& key) {
             task.ReplaceKind = Choice<ReplaceKind>(
                 value, key, {{"Word", ReplaceKind::Word}, {"Line", ReplaceKind::Line}, {"Text", ReplaceKind::Text}});
         }},
        {"WordMode", Mode(word, &W::WordMode,
                          {{"WordsInLine", WordMode::WordsInLine}, {"ContentBetween", WordMode::ContentBetween},
                           {"LengthInLine", WordMode::LengthInLine}, {"WordModeNone", WordMode::WordModeNone}})},
        {"OldWord1", Member(word, &W::OldWord1, OneLine)},
        {"NewWord1", Member(word, &W::NewWord1, OneLine)},
        {"OldWord2", Member(word, &W::OldWord2, OneLine)},
        {"NewWord2", Member(word, &W::NewWord2, OneLine)},
        {"BetweenFirst", Member(word, &W::BetweenFirst, OneLine)},
        {"BetweenSecond", Member(word, &W::BetweenSecond, OneLine)},
        {"BetweenNewWord", Member(word, &W::BetweenNewWord, OneLine)},
        {"ReplaceDelimiters", Member(word, &W::ReplaceDelimiters, Flag)},
        {"LengthDirection", ListChoice(word, &W::LengthDirection,
                                        {{"FromHead", LengthDirection::FromHead}, {"FromEnd", LengthDirection::FromEnd}})},
        {"LengthBegin", Number(word, &W::LengthBegin, kMinNumber, kMaxNumber)},
        {"LengthCount", Number(word, &W::LengthCount, kMinNumber, kMaxNumber)},
        {"LengthNewWord", Member(word, &W::LengthNewWord, OneLine)},
        {"ReduceSpaces", Member(word, &W::ReduceSpaces, Flag)},
        {"RemoveLeadingControls", Member(word, &W::RemoveLeadingControls, Flag)},

        {"LineMode", Mode(line, &L::LineMode,
                          {{"LinesByContent", LineMode::LinesByContent},
                           {"LinesByPosition", LineMode::LinesByPosition}, {"LineModeNone", LineMode::LineModeNone}})},
        {"LineRule", ListChoice(line, &L::LineRule,
                                 {{"ReplaceIncluding", LineRule::ReplaceIncluding},
                                  {"KeepIncluding", LineRule::KeepIncluding}})},
        {"LineTerm1", Member(line, &L::LineTerm1, OneLine)},
        {"LineJoin", ListChoice(line, &L::LineJoin, {{"Or", LineJoin::Or}, {"And", LineJoin::And}})},
        {"LineTerm2", Member(line, &L::LineTerm2, OneLine)},
        {"LineReplacement", Member(line, &L::LineReplacement, OneLine)},
        {"LineFrom", ListChoice(line, &L::LineFrom, {{"Top", LineFrom::Top}, {"Bottom", LineFrom::Bottom}})},
        {"LineBegin", Number(line, &L::LineBegin, kMinNumber, kMaxNumber)},
        {"LineCount", Number(line, &L::LineCount, kMinNumber, kMaxNumber)},
        {"LineNewText", Member(line, &L::LineNewText, BoxLines)},
        {"RemoveEmptyLines", Member(line, &L::RemoveEmptyLines, Flag)},
        {"SqueezeEmptyLines", Member(line, &L::SqueezeEmptyLines, Flag)},

        {"TextMode", Mode(text, &T::TextMode,
                          {{"ReplaceTextMode", TextMode::ReplaceTextMode},
                           {"ReplaceRangeMode", TextMode::ReplaceRangeMode}})},
        {"OldText", Member(text, &T::OldText, BoxLines)},
        {"RangeFrom", Member(text, &T::RangeFrom, OneLine)},
        {"RangeTo", Member(text, &T::RangeTo, OneLine)},
        {"RemoveRangeEnds", Member(text, &T::RemoveRangeEnds, Flag)},
        {"NewText", Member(text, &T::NewText, BoxLines)},

        {"InsertMode", Mode(insert, &I::InsertMode,
                            {{"InsertAtWord", InsertMode::InsertAtWord},
                             {"InsertAtPosition", InsertMode::InsertAtPosition}})},
        {"AnchorWord", Member(insert, &I::AnchorWord, OneLine)},
        {"InsertBefore", Member(insert, &I::InsertBefore, Flag)},
        {"InsertFrom", ListChoice(insert, &I::InsertFrom,
                                   {{"LineHead", InsertFrom::LineHead}, {"LineEnd", InsertFrom::LineEnd},
                                    {"FileTop", InsertFrom::FileTop}, {"FileBottom", InsertFrom::FileBottom}})},
        {"InsertPosition", Number(insert, &I::InsertPosition, kMinNumber, kMaxNumber)},
        {"SkipEmptyLines", Member(insert, &I::SkipEmptyLines, Flag)},
        {"InsertText", Member(insert, &I::InsertText, BoxLines)},
        {"InsertLineText", Member(insert, &I::InsertLineText, OneLine)},

        {"OverwriteOriginal", Member(save, &S::OverwriteOriginal, Flag)},
        {"MakeBackup", Member(save, &S::MakeBackup, Flag)},
        {"BackupFolder", Member(save, &S::BackupFolder, String)},
        {"ResultsFolder", Member(save, &S::ResultsFolder, String)},
        // The save form's two keys are read together once every key is known.
        {"SaveUnicode", CheckedOnly(Flag)},
        {"KeepFormat", CheckedOnly(Flag)},
        {"Encoding", Member(save, &S::Encoding, Encoding)},
        {"SaveToSubfolders", Member(save, &S::SaveToSubfolders, Flag)},
        {"RenameConflict", Member(save, &S::RenameConflict, Flag)},

        {"RegularExpression", Member(&EditTask::match, &M::RegularExpression, Flag)},
        {"MatchCase", Member(&EditTask::match, &M::MatchCase, Flag)},
        {"WholeWord", Member(&EditTask::match, &M::WholeWord, Flag)},
        {"EveryOccurrence", Member(&EditTask::match, &M::EveryOccurrence, Flag)},
        {"PreserveCase", Member(&EditTask::match, &M::PreserveCase, Flag)},
    };
    return setters;
}

}  // namespace

bool SetTaskKey(EditTask& task, const std::string& key, const TaskJson& value)
{
    const auto& setters = Setters();
    const auto setter = setters.find(key);
    if (setter == setters.end())
        return false;
    setter->second(task, value, key);
    return true;
}

// "KeepFormat" (true unless given) chooses the Keep form, and "SaveUnicode" the Unicode
// form instead; "SaveUnicode" alone turns the Keep form off, and both true is a contradiction.
SaveForm SaveFormOfKeys(const Json& task)
{
    const bool unicode = task.value("SaveUnicode", false);
    const bool keep = task.value("KeepFormat", !unicode);
    if (unicode && keep)
        throw TaskFileError("task keys \"KeepFormat\" and \"SaveUnicode\" cannot both be true");
    return keep ? SaveForm::KeepFormat : unicode ? SaveForm::Unicode : SaveForm::Plain;
}

std::vector<std::string> TaskKeys()
{
    std::vector<std::string> keys;
    for (const auto& entry : Setters())
        keys.push_back(entry.first);
    return keys;
}

bool IsSaveKey(const std::string& key)
{
    for (const char* saveKey : {"OverwriteOriginal", "MakeBackup", "BackupFolder", "ResultsFolder", "SaveUnicode",
                                "KeepFormat", "Encoding", "SaveToSubfolders", "RenameConflict"})
        if (key == saveKey)
            return true;
    return false;
}
