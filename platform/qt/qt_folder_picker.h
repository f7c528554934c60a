#pragma once

#include "platform/folder_picker.h"

class QtFolderPicker final : public FolderPicker {
public:
    std::string BrowseForFolder(const std::string& title) override;
};
