#pragma once

#include "tests/fakes/forwarding_file_system.h"

#include <algorithm>
#include <vector>

// Another file system (the real one by default) with each folder's entries sorted by name,
// so that the order of a scan can be asserted; optionally blind to links, as a junction is.
class SortedFileSystem final : public ForwardingFileSystem {
public:
    enum class Links { Shown, Hidden };
    explicit SortedFileSystem(Links links = Links::Shown) : links_(links) {}

    std::vector<FolderEntry> listFolder(const std::string& folder) override
    {
        ++listings;
        std::vector<FolderEntry> entries = ForwardingFileSystem::listFolder(folder);
        std::sort(entries.begin(), entries.end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
        if (links_ == Links::Hidden)
            for (FolderEntry& e : entries)
                e.isLink = false;
        return entries;
    }

    int listings = 0;

private:
    Links links_;
};
