#pragma once

#include "core/edit_task.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The keys of a task file's objects and the settings they set.
using TaskJson = nlohmann::json;

// A key in quotes, escaped as JSON (a key may hold a NUL or a line break), and cut
// short: a key may be as long as the file.
std::string QuotedKey(const std::string& key);
[[noreturn]] void Refuse(const std::string& key, const std::string& what);

// Sets the setting of key from value, refusing a wrong value; false for a key of no setting.
bool SetTaskKey(EditTask& task, const std::string& key, const TaskJson& value);

// Every key of a task of one edit, in the order of their names.
std::vector<std::string> TaskKeys();

// A key of the save options, which a recipe holds once for all its steps.
bool IsSaveKey(const std::string& key);

// The save form of the object's "KeepFormat" and "SaveUnicode" keys.
SaveForm SaveFormOfKeys(const TaskJson& task);
