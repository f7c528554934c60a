#pragma once

#include "platform/file_system.h"

#include <memory>
#include <optional>
#include <string>

// The file system as one row's load and saves see it. It remembers the stamp of the
// original as it was read, so the original is not overwritten once someone else has
// changed it; any other file it writes (a result, a preview) replaces what is at its
// path without following a link there and grants no more access than the original.
class RowFileSystem final : public FileSystem {
public:
    RowFileSystem(FileSystem& files, std::string originalPath);

    IoStatus readDocument(const std::string& path, FileBytes& bytes) override;
    IoStatus replaceFileWith(const std::string& path, const ContentWriter& writeContent) override;
    // The save of the original keeps the file it replaces at backup (ReplaceGuard::keepReplacedAt).
    void keepOriginalAt(std::string backup) { backup_ = std::move(backup); }

    bool fileExists(const std::string& path) const override { return files_.fileExists(path); }
    bool folderExists(const std::string& path) const override { return files_.folderExists(path); }
    bool createFolder(const std::string& path) override { return files_.createFolder(path); }
    IoStatus copyFile(const std::string& source, const std::string& target, const StopCheck& stopped = {},
                      const ByteSink& eachPiece = {}) override
    {
        return files_.copyFile(source, target, stopped, eachPiece);
    }
    void resetAttributes(const std::string& path) override { files_.resetAttributes(path); }
    void deleteFile(const std::string& path) override { files_.deleteFile(path); }
    IoStatus readFile(const std::string& path, std::string& bytes) override { return files_.readFile(path, bytes); }
    IoStatus replaceFileGuarded(const std::string& path, const ContentWriter& writeContent,
                                const ReplaceGuard& guard) override
    {
        return files_.replaceFileGuarded(path, writeContent, guard);
    }
    std::optional<FileStamp> stampOf(const std::string& path) const override { return files_.stampOf(path); }
    bool isLink(const std::string& path) const override { return files_.isLink(path); }
    bool canLinkBackup(const std::string& path, const std::string& backup) const override
    {
        return files_.canLinkBackup(path, backup);
    }
    std::vector<FolderEntry> listFolder(const std::string& folder) override { return files_.listFolder(folder); }

private:
    FileSystem& files_;
    std::string originalPath_;
    std::optional<FileStamp> loadedStamp_;
    std::weak_ptr<OpenedFile> loadedFile_;  // the document holds it
    std::string backup_;
};
