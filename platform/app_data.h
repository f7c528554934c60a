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
