#pragma once

#include "platform/file_system.h"

// The real file system: POSIX calls here, the wide Win32 API on Windows.
class LocalFileSystem final : public FileSystem {
public:
    bool fileExists(const std::string& path) const override;
    bool folderExists(const std::string& path) const override;
    bool createFolder(const std::string& path) override;
    IoStatus copyFile(const std::string& source, const std::string& target) override;
    void resetAttributes(const std::string& path) override;
    void deleteFile(const std::string& path) override;
    IoStatus readFile(const std::string& path, std::string& bytes) override;
    IoStatus readDocument(const std::string& path, FileBytes& bytes) override;
    IoStatus replaceFileWith(const std::string& path, const ContentWriter& writeContent) override;
    std::vector<FolderEntry> listFolder(const std::string& folder) override;
};
