#pragma once

#include <string>

// The system's small file icons, as indexes into one shared icon list.
class FileIcons {
public:
    virtual ~FileIcons() = default;

    // The index of the file's small icon; 0 when the system has none for it.
    virtual int iconIndex(const std::string& path) = 0;
};
