#pragma once

#ifndef _WIN32

#include "platform/file_system.h"
#include "platform/folder_handles.h"
#include "platform/listed_folders.h"
#include "platform/posix_descriptor.h"

#include <memory>
#include <string>

// A file named relative to its folder, the folder held open: whatever happens to the path
// afterwards, the file is opened, written and renamed in that very folder.
struct FilePlace {
    Descriptor owned;    // the folder, when this place opened it
    std::shared_ptr<const HeldFolder> held;  // or the folder as the run holds it
    int borrowed = -1;   // or the folder held by a read of the file
    std::string folderPath;  // as the path spelt it ("." for none)
    std::string name;
    bool listed = false;  // the folder was listed: a link at name must have been one then
    int folder() const { return owned.valid() ? owned.get() : held ? held->descriptor.get() : borrowed; }
};

// The folder part of a path ("." for none, "/" for the root).
std::string FolderOf(const std::string& path);

// Opens the folder of path (through any link the path itself spells) and checks that it is
// the folder listed there, when one was. While handles are held, a folder opened and
// checked once is taken from them, still checked against the listing as it is now.
IoStatus OpenPlaceOf(const std::string& path, const ListedFolders& listed, FilePlace& place,
                     FolderHandles* handles = nullptr);

#endif
