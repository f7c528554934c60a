#pragma once

#include "core/edit_task.h"

#include <string>

// The EditTask of a task file: a JSON object whose keys are the setting names.
// A missing key keeps the setting's default (BackupFolder: defaultBackupFolder);
// an unknown key, a wrong type or a value out of range throws TaskFileError.
EditTask ReadTaskJson(const std::string& jsonText, const std::string& defaultBackupFolder);

// The task file of task, which ReadTaskJson reads back as the same task: every setting by
// its key, a recipe's steps with theirs and "Enabled", the save options once. A preset or an
// exported task is such a file.
std::string WriteTaskJson(const EditTask& task);
