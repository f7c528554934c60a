#pragma once

#include "platform/file_system.h"
#include "platform/local_file_system.h"

// Hands every call to another file system (the real one by default), so a test
// double overrides only the calls it changes.
class ForwardingFileSystem : public FileSystem {
public:
    ForwardingFileSystem() : inner_(local_) {}
    explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

    bool fileExists(const std::string& path) const override { return inner_.fileExists(path); }
    bool folderExists(const std::string& path) const override { return inner_.folderExists(path); }
    bool createFolder(const std::string& path) override { return inner_.createFolder(path); }
    IoStatus copyFile(const std::string& source, const std::string& target, const StopCheck& stopped = {},
                      const ByteSink& eachPiece = {}) override
    {
        return inner_.copyFile(source, target, stopped, eachPiece);
    }
    void resetAttributes(const std::string& path) override { inner_.resetAttributes(path); }
    void deleteFile(const std::string& path) override { inner_.deleteFile(path); }
    IoStatus readFile(const std::string& path, std::string& bytes) override { return inner_.readFile(path, bytes); }
    IoStatus readDocument(const std::string& path, FileBytes& bytes) override
    {
        return inner_.readDocument(path, bytes);
    }
    IoStatus replaceFileWith(const std::string& path, const ContentWriter& writeContent) override
    {
        return inner_.replaceFileWith(path, writeContent);
    }
    IoStatus replaceFileGuarded(const std::string& path, const ContentWriter& writeContent,
                                const ReplaceGuard& guard) override
    {
        return inner_.replaceFileGuarded(path, writeContent, guard);
    }
    std::optional<FileStamp> stampOf(const std::string& path) const override { return inner_.stampOf(path); }
    bool isLink(const std::string& path) const override { return inner_.isLink(path); }
    bool canLinkBackup(const std::string& path, const std::string& backup) const override
    {
        return inner_.canLinkBackup(path, backup);
    }
    std::vector<FolderEntry> listFolder(const std::string& folder) override { return inner_.listFolder(folder); }

private:
    LocalFileSystem local_;
    // Refers either to local_ or to the caller's object. It owns nothing, so a file system passed
    // to the constructor must outlive this one; local_ then goes unused.
    FileSystem& inner_;
};
