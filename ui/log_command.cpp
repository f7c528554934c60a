/*
 * Opens the log file through the shell if it exists, and otherwise shows a message.
 */
#include "ui/log_command.h"

void OpenLogFile(const std::string& appDataFolder, const FileSystem& files, Shell& shell, Dialogs& dialogs)
{
    const std::string logFile = appDataFolder + kLogFileName;
    if (files.fileExists(logFile))
        shell.open(logFile);
    else
        dialogs.inform(kNoLogFileMessage);
}
