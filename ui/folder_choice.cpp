/*
 * Settles a starting folder, asks the picker and remembers the answer.
 */
#include "ui/folder_choice.h"

std::string ChooseFolder(FolderPicker& picker, SettingsStore& settings, const FileSystem& files,
                         const std::string& title, const std::string& boxText)
{
    std::string start;
    // A named folder that does not exist falls through to the remembered one; if that is gone too,
    // the picker gets an empty start.
    if (!boxText.empty() && files.folderExists(boxText))
        start = boxText;
    else if (const auto last = settings.readString(kLastChosenFolderSetting); last && files.folderExists(*last))
        start = *last;
    std::string chosen = picker.BrowseForFolder(title, start);
    // Cancelling leaves the remembered folder untouched.
    if (!chosen.empty())
        settings.writeString(kLastChosenFolderSetting, chosen);
    return chosen;
}
