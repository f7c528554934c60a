#pragma once

#include <string>

class FolderPicker {
public:
    virtual ~FolderPicker() = default;

    // The chosen folder's path without a trailing separator (except a root), or
    // empty when the user cancels. The picker opens at startFolder; an empty one
    // lets the system choose.
    virtual std::string BrowseForFolder(const std::string& title, const std::string& startFolder) = 0;
};
