#pragma once

#include "platform/folder_picker.h"

class QtFolderPicker final : public FolderPicker {
public:
    std::string BrowseForFolder(const std::string& title, const std::string& startFolder) override;
};
