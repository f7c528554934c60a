#pragma once

#include "platform/file_system.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// Files and folders in memory, with "/" between names. A folder can be made when
// its parent exists; folders list their entries in the order they were made. Every
// write gives a file a new stamp, so a save can tell that a file changed.
class MemoryFileSystem final : public FileSystem {
public:
    MemoryFileSystem() { folders_.insert("/"); }

    void addFolder(const std::string& path) { addEntry(path, true); }
    void addFile(const std::string& path, std::string bytes = {})
    {
        // The entry must come before the bytes: addEntry takes a path already in files_ as listed,
        // so the other order would leave a new file out of its folder's listing. Writing an
        // existing path again changes its bytes and version but adds no second entry.
        addEntry(path, false);
        files_[path] = std::move(bytes);
        versions_[path] = ++writes_;
    }
    const std::string& bytesOf(const std::string& path) const { return files_.at(path); }

    bool fileExists(const std::string& path) const override { return files_.count(path) != 0; }
    bool folderExists(const std::string& path) const override { return folders_.count(withoutSlash(path)) != 0; }
    bool createFolder(const std::string& path) override
    {
        const std::string folder = withoutSlash(path);
        if (folder.empty() || folders_.count(folder) || files_.count(folder) || !folders_.count(parentOf(folder)))
            return false;
        addEntry(folder, true);
        return true;
    }
    IoStatus copyFile(const std::string& source, const std::string& target, const StopCheck& = {},
                      const ByteSink& eachPiece = {}) override
    {
        if (!fileExists(source))
            return IoStatus::Failed("No such file or directory");
        if (!folders_.count(parentOf(target)))
            return IoStatus::Failed("No such file or directory");
        addFile(target, files_.at(source));
        if (eachPiece)
            eachPiece(files_.at(source));
        return {};
    }
    void resetAttributes(const std::string&) override {}
    void deleteFile(const std::string& path) override
    {
        files_.erase(path);
        auto& siblings = entries_[parentOf(path)];
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                      [&](const FolderEntry& e) { return e.name == nameOf(path); }),
                       siblings.end());
    }
    IoStatus readFile(const std::string& path, std::string& bytes) override
    {
        if (!fileExists(path))
            return IoStatus::Failed("No such file or directory");
        bytes = files_.at(path);
        return {};
    }
    IoStatus replaceFileWith(const std::string& path, const ContentWriter& writeContent) override
    {
        if (!folders_.count(parentOf(path)) || folders_.count(path))
            return IoStatus::Failed("No such file or directory");
        std::string bytes;
        if (IoStatus made = writeContent([&bytes](std::string_view piece) { bytes += piece; }); !made)
            return made;
        addFile(path, std::move(bytes));
        return {};
    }
    std::optional<FileStamp> stampOf(const std::string& path) const override
    {
        const auto found = files_.find(path);
        if (found == files_.end())
            return std::nullopt;
        FileStamp stamp;
        stamp.inode = versions_.at(path);
        stamp.size = found->second.size();
        return stamp;
    }
    std::vector<FolderEntry> listFolder(const std::string& folder) override
    {
        const auto found = entries_.find(withoutSlash(folder));
        return found == entries_.end() ? std::vector<FolderEntry>() : found->second;
    }

private:
    static std::string withoutSlash(std::string path)
    {
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    }
    static std::string parentOf(const std::string& path)
    {
        const auto slash = path.find_last_of('/');
        // "/a/b" gives "/a", "/a" gives "/", and a name without a slash gives an empty string.
        return slash == std::string::npos ? std::string() : slash == 0 ? "/" : path.substr(0, slash);
    }
    static std::string nameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

    void addEntry(const std::string& path, bool isFolder)
    {
        // For a folder this test also inserts the path; for a file it only looks, and addFile
        // stores the path afterwards.
        if (isFolder ? !folders_.insert(path).second : files_.count(path) != 0)
            return;
        entries_[parentOf(path)].push_back({nameOf(path), isFolder, false});
    }

    std::set<std::string> folders_;
    std::map<std::string, std::string> files_;
    std::map<std::string, std::uint64_t> versions_;
    std::uint64_t writes_ = 0;
    std::map<std::string, std::vector<FolderEntry>> entries_;
};
