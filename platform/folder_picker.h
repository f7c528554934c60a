#pragma once

#include <string>

class FolderPicker {
public:
    virtual ~FolderPicker() = default;

    // The chosen folder's path without a trailing separator (except a root), or
    // empty when the user cancels.
    virtual std::string BrowseForFolder(const std::string& title) = 0;
};
