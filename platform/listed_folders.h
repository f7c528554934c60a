#pragma once

#ifndef _WIN32

#include <sys/stat.h>

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The folders a file system listed (the scan that made the file list), each as the folder
// it was and with the names in it that were symbolic links. A later read or save of a
// file there checks that its folder is still that folder and that a link at its name was
// one then: a link swapped in after the scan would lead a write out of the tree.
class ListedFolders {
public:
    enum class Check { NotListed, Same, Replaced };

    // folder is the path the listing was given; info is the folder as opened.
    void record(std::string_view folder, const struct stat& info, std::vector<std::string> links);
    // Whether the folder opened at folder is the one listed there.
    Check check(std::string_view folder, const struct stat& opened) const;
    bool isListed(std::string_view folder) const;
    // Whether name was a symbolic link when folder was listed.
    bool wasLink(std::string_view folder, std::string_view name) const;

private:
    struct Listed {
        dev_t device = 0;
        ino_t inode = 0;
        std::vector<std::string> links;
    };
    const Listed* find(std::string_view folder) const;

    mutable std::mutex mutex_;  // every read and save looks a moment; listings write
    std::unordered_map<std::string, Listed> folders_;
};

#endif
