#pragma once

#include "filelist/scan_problem.h"
#include "tests/fakes/forwarding_file_system.h"

#include <map>
#include <set>
#include <string>

// Another file system in which chosen folders cannot be read and chosen files are no
// regular files (pipes, devices), whoever runs the test: root reads any folder, so a
// permission cannot make one unreadable. The probe tells the scan why, as the system would.
class UnreachablePaths final : public ForwardingFileSystem {
public:
    explicit UnreachablePaths(FileSystem& inner) : ForwardingFileSystem(inner) {}

    std::map<std::string, std::string> unreadableFolders;  // folder (no final separator) -> the system's reason
    std::set<std::string> notRegularFiles;                 // listed, but not files a run could read

    std::vector<FolderEntry> listFolder(const std::string& folder) override
    {
        if (unreadableFolders.count(withoutSeparator(folder)))
            return {};
        std::vector<FolderEntry> entries = ForwardingFileSystem::listFolder(folder);
        std::string prefix = withoutSeparator(folder);
        prefix += folder.find('\\') != std::string::npos ? '\\' : '/';
        for (FolderEntry& entry : entries)
            entry.isOther = entry.isOther || notRegularFiles.count(prefix + entry.name) > 0;
        return entries;
    }
    bool fileExists(const std::string& path) const override
    {
        return !notRegularFiles.count(path) && ForwardingFileSystem::fileExists(path);
    }

    ScanProbe probe() const
    {
        return [this](const std::string& path, ProbedAs as) -> std::optional<ScanProblem> {
            if (as == ProbedAs::Folder) {
                const auto found = unreadableFolders.find(path);
                if (found == unreadableFolders.end())
                    return std::nullopt;
                return ScanProblem{path, ScanProblemKind::FolderUnreadable, found->second};
            }
            if (notRegularFiles.count(path))
                return ScanProblem{path, ScanProblemKind::NotARegularFile, {}};
            return std::nullopt;
        };
    }

private:
    static std::string withoutSeparator(std::string path)
    {
        while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
            path.pop_back();
        return path;
    }
};
