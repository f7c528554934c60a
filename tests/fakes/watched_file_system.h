#pragma once

#include "tests/fakes/forwarding_file_system.h"

#include <functional>
#include <string>
#include <vector>

// Another file system (the real one by default) that tells a test of the calls it watches
// and lets it change what they answer. A hook left empty changes nothing; a hook that a
// run's workers reach must be safe to call from several threads at once.
class WatchedFileSystem final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    std::function<void(const std::string& path)> onFileLook;  // each look at whether a file exists
    std::function<void(const std::string& source)> onCopyStart;  // before a copy's first byte
    std::function<void(const std::string& folder, std::vector<FolderEntry>& entries)> onListing;
    std::function<void(const std::string& path, FileBytes& bytes)> onDocumentRead;  // after a read that worked
    bool refusesLinks = false;  // backups are copied, as on another device

    bool canLinkBackup(const std::string& path, const std::string& backup) const override
    {
        return !refusesLinks && ForwardingFileSystem::canLinkBackup(path, backup);
    }

    bool fileExists(const std::string& path) const override
    {
        if (onFileLook)
            onFileLook(path);
        return ForwardingFileSystem::fileExists(path);
    }
    IoStatus copyFile(const std::string& source, const std::string& target, const StopCheck& stopped = {},
                      const ByteSink& eachPiece = {}) override
    {
        if (onCopyStart)
            onCopyStart(source);
        return ForwardingFileSystem::copyFile(source, target, stopped, eachPiece);
    }
    std::vector<FolderEntry> listFolder(const std::string& folder) override
    {
        std::vector<FolderEntry> entries = ForwardingFileSystem::listFolder(folder);
        if (onListing)
            onListing(folder, entries);
        return entries;
    }
    IoStatus readDocument(const std::string& path, FileBytes& bytes) override
    {
        const IoStatus read = ForwardingFileSystem::readDocument(path, bytes);
        if (read && onDocumentRead)
            onDocumentRead(path, bytes);
        return read;
    }
};
