#pragma once

#include "platform/file_system.h"

#include <string>

// The per-user data location with a trailing separator ($XDG_DATA_HOME or
// ~/.local/share/ here, %APPDATA%\ on Windows); empty when it cannot be found.
std::string UserDataLocation();

// The program's own folder under the per-user data location, with a trailing
// separator, created one level at a time when missing (failures are ignored).
// Empty when the data location is unknown.
std::string PrepareAppDataFolder(FileSystem& files, const std::string& dataLocation);

// Where run records are kept inside the program's folder, with a trailing separator;
// empty when that folder is.
std::string RunsFolderOf(const std::string& appDataFolder);

// The default folder for backups inside the program's folder; empty when that folder is.
std::string BackupsFolderOf(const std::string& appDataFolder);
