#pragma once

#ifndef _WIN32

#include "platform/file_system.h"
#include "platform/temporary_name.h"

#include <sys/stat.h>

#include <string>

// A fresh temporary file in a folder, created exclusively with mode 0600 and locked
// (flock) for as long as it is open, so that a cleaner never takes a live one.
// Removed when destroyed unless its name has been handed on by rename.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    // Creates the file in folder ("" for the working folder); a bounded number of names is tried.
    IoStatus create(const std::string& folder, std::string_view suffix = kTemporarySuffix);
    int descriptor() const { return descriptor_; }
    const std::string& path() const { return path_; }
    // The file as it was made: its owner and group.
    const struct stat& madeAs() const { return madeAs_; }
    // Renames the file over target; from then on it is target's and no longer removed.
    IoStatus renameOver(const std::string& target);
    // Leaves the file where it is when this is destroyed.
    void keep() { path_.clear(); }

private:
    int descriptor_ = -1;
    std::string path_;
    struct stat madeAs_ {};
};

// Removes the temporaries a killed run left in folder: every one no live writer holds locked.
void RemoveStaleTemporaries(const std::string& folder);

#endif
