#include "taskfile/task_json.h"

#include "platform/printable_text.h"
#include "taskfile/task_keys.h"
#include "taskfile/task_file_error.h"
#include "core/task_finds.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Json = TaskJson;

// The parser's message quotes the text it stopped at, which may run to the end of
// the file ("...; last read: '<text>'; expected '}'", "... parsing '<text>'"): that
// quote is cut short.
std::string NotValidJson(const std::string& parserMessage)
{
    std::string message = parserMessage;
    for (const std::string_view opener : {"last read: '", "parsing '"}) {
        const std::size_t at = message.find(opener);
        if (at == std::string::npos)
            continue;
        const std::size_t start = at + opener.size();
        std::size_t end = message.rfind("'; expected ");
        if (end == std::string::npos || end < start)
            end = message.ends_with('\'') ? message.size() - 1 : message.size();
        message = message.substr(0, start) + CutForEcho(std::string_view(message).substr(start, end - start)) +
                  message.substr(end);
        break;
    }
    return "the task file is not valid JSON: " + EscapeControls(message);
}

// "step 2: " before a refusal of a recipe's step.
std::string StepPrefix(std::size_t step)
{
    return step == 0 ? std::string() : "step " + std::to_string(step) + ": ";
}

// Parses the task text, refusing a key given twice in the task or in one of its steps and
// naming the key whose value the parser cannot hold (a number past the range of a double).
// Only the task's own keys and its steps' count: anything else nested is a wrong value,
// refused by its key's setter.
Json ParseTask(const std::string& jsonText)
{
    std::set<std::string> taskKeys, stepKeys;
    std::string lastKey;
    std::string repeated;  // told only once the whole text parsed: a bad number further on comes first
    bool inSteps = false;
    std::size_t step = 0;
    const auto note = [&](std::set<std::string>& keys, const std::string& key, std::size_t at) {
        if (!keys.insert(key).second && repeated.empty())
            repeated = StepPrefix(at) + "task key " + QuotedKey(key) + " is given twice";
    };
    const Json::parser_callback_t watchKeys = [&](int depth, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::key:
            // 1: a key of the outermost value, when that is an object; 3: a key of a step.
            if (depth == 1) {
                lastKey = parsed.get<std::string>();
                inSteps = lastKey == "Steps";
                note(taskKeys, lastKey, 0);
            } else if (depth == 3 && inSteps) {
                lastKey = parsed.get<std::string>();
                note(stepKeys, lastKey, step);
            }
            break;
        case Json::parse_event_t::object_start:
            if (depth == 2 && inSteps) {
                ++step;
                stepKeys.clear();
            }
            break;
        default: break;
        }
        return true;
    };
    Json task;
    try {
        task = Json::parse(jsonText, watchKeys);
    } catch (const Json::out_of_range& error) {
        if (lastKey.empty())
            throw TaskFileError(NotValidJson(error.what()));
        Refuse(lastKey, "the number is out of range");
    } catch (const Json::exception& error) {
        throw TaskFileError(NotValidJson(error.what()));
    }
    if (!repeated.empty())
        throw TaskFileError(repeated);
    return task;
}

// Which keys an object of the task file may hold.
enum class KeysOf {
    Task,    // a task of one edit: every setting
    Recipe,  // a recipe: its steps and the save options
    Step,    // a step of a recipe: an edit, its match options and whether it is on
};

void SetKeys(EditTask& task, const Json& object, KeysOf keys)
{
    for (const auto& [key, value] : object.items()) {
        if (keys == KeysOf::Recipe && !IsSaveKey(key)) {
            if (key != "Steps")
                throw TaskFileError("task key " + QuotedKey(key) + ": a task with \"Steps\" holds its edits in its "
                                 "steps; only the save options stand beside them");
            continue;
        }
        if (keys == KeysOf::Step && IsSaveKey(key))
            throw TaskFileError("task key " + QuotedKey(key) + " is a save option: it belongs beside \"Steps\", "
                             "for every step at once");
        if (keys == KeysOf::Step && key == "Enabled")
            continue;
        if (key == "Steps")
            throw TaskFileError("task key \"Steps\": a step cannot hold steps of its own");
        if (!SetTaskKey(task, key, value))
            throw TaskFileError("unknown task key " + QuotedKey(key));
    }
    if (task.line.RemoveEmptyLines && task.line.SqueezeEmptyLines)
        throw TaskFileError("task keys \"RemoveEmptyLines\" and \"SqueezeEmptyLines\" cannot both be true");
}

RecipeStep ReadStep(const Json& object, std::size_t step)
{
    RecipeStep read;
    try {
        if (!object.is_object())
            throw TaskFileError("expected a task object");
        if (const auto enabled = object.find("Enabled"); enabled != object.end()) {
            if (!enabled->is_boolean())
                Refuse("Enabled", "expected true or false");
            read.Enabled = enabled->get<bool>();
        }
        SetKeys(read.edit, object, KeysOf::Step);
    } catch (const TaskFileError& error) {
        throw TaskFileError(StepPrefix(step) + error.what());
    }
    return read;
}

std::vector<RecipeStep> ReadSteps(const Json& steps)
{
    if (!steps.is_array() || steps.empty())
        Refuse("Steps", "expected a list of one or more task objects");
    std::vector<RecipeStep> read;
    for (const Json& step : steps)
        read.push_back(ReadStep(step, read.size() + 1));
    return read;
}

}  // namespace

EditTask ReadTaskJson(const std::string& jsonText, const std::string& defaultBackupFolder)
{
    const Json document = ParseTask(jsonText);
    if (!document.is_object())
        throw TaskFileError("the task file must hold one JSON object");

    EditTask task;
    task.save.BackupFolder = defaultBackupFolder;
    const auto steps = document.find("Steps");
    SetKeys(task, document, steps != document.end() ? KeysOf::Recipe : KeysOf::Task);
    if (steps != document.end())
        task.Steps = ReadSteps(*steps);
    task.save.Form = SaveFormOfKeys(document);
    if (const std::optional<FindBoxError> error = TaskPatternError(task))
        throw TaskFileError(StepPrefix(error->step) + "task key " + QuotedKey(std::string(FindBoxKey(error->box))) +
                         ": " + (IsNewTextBox(error->box) ? "the new text" : "the regular expression") +
                         " is not valid at position " + std::to_string(error->error.position) + ": " +
                         error->error.reason);
    return task;
}
