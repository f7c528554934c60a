#pragma once

#ifndef _WIN32

#include "platform/file_system.h"
#include "platform/temporary_name.h"

#include <sys/stat.h>

#include <string>

// A fresh temporary file in a folder held open, created exclusively with mode 0600 and
// locked (flock) for as long as it is open, so that a cleaner never takes a live one.
// Removed when destroyed unless its name has been handed on by rename. The folder's
// descriptor is borrowed and must outlive the temporary.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    // Creates the file in the folder open at folder (shownAs names it in a failure); a
    // bounded number of names is tried.
    IoStatus create(int folder, const std::string& shownAs, std::string_view suffix = kTemporarySuffix);
    int descriptor() const { return descriptor_; }
    const std::string& name() const { return name_; }
    // The file as it was made: its owner and group.
    const struct stat& madeAs() const { return madeAs_; }
    // Renames the file over target in the same folder; from then on it is target's and no
    // longer removed.
    IoStatus renameOver(const std::string& target);
    // Leaves the file where it is when this is destroyed.
    void keep() { name_.clear(); }

private:
    int folder_ = -1;
    int descriptor_ = -1;
    std::string name_;
    struct stat madeAs_ {};
};

// Whether a file found under a temporary's name is this program's to clean: its name is,
// the process may own it (root takes any: its saves hand temporaries to the file's owner)
// and no live writer holds its lock, which the caller has just taken.
bool IsOwnAbandonedTemporary(const struct stat& info);

// Cleans the folder open at folder of what killed runs left: removes the temporaries no
// live writer holds locked, and finishes the in-place rewrites whose journals remain.
// Another user's files, whatever their names, are left alone.
void CleanAbandonedFiles(int folder);

#endif
