#pragma once

#include "platform/file_system.h"
#include "platform/folder_picker.h"
#include "platform/settings_store.h"

#include <string>

inline constexpr const char* kLastChosenFolderSetting = "LastChosenFolder";

// The folder picker of every folder box: it opens at the folder the box names, else
// at the last folder chosen in any of them, which a choice then becomes. Empty when
// the user cancels.
std::string ChooseFolder(FolderPicker& picker, SettingsStore& settings, const FileSystem& files,
                         const std::string& title, const std::string& boxText);
