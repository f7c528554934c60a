#pragma once

#include "core/edit_task.h"

#include <string>

// The EditTask of a task file: a JSON object whose keys are the setting names.
// A missing key keeps the setting's default (BackupFolder: defaultBackupFolder);
// an unknown key, a wrong type or a value out of range throws UsageError.
EditTask ReadTaskJson(const std::string& jsonText, const std::string& defaultBackupFolder);
