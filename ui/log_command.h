#pragma once

#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/shell.h"

#include <string>

inline constexpr const char* kLogFileName = "logs.log";
inline constexpr const char* kNoLogFileMessage = "No Log file!";

// The hidden Log command: opens "logs.log" of the program's data folder (which
// ends with a separator) in its associated program, or says that there is none.
// Nothing in the program writes that file.
void OpenLogFile(const std::string& appDataFolder, const FileSystem& files, Shell& shell, Dialogs& dialogs);
