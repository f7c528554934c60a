#pragma once

#ifndef _WIN32

#include "platform/file_system.h"
#include "platform/posix_descriptor.h"
#include "platform/posix_file_place.h"
#include "platform/posix_opened_file.h"
#include "platform/save_steps.h"

#include <sys/stat.h>

// The file replaced: its descriptor and metadata, when one is there.
struct ExistingFile {
    int descriptor = -1;  // opened's, or asRead's
    Descriptor opened;    // when the save opened the file itself
    PosixOpenedFile* asRead = nullptr;
    struct stat info {};
    bool isLink = false;  // a symbolic link stands at the name
    bool valid() const { return descriptor >= 0; }
};

// Writes the new content to a temporary in the file's folder and renames it over the name.
// With keepAt, the file replaced is kept there (linked, or copied) just before the rename,
// and taken back if the rename fails.
IoStatus ReplaceByRename(const FilePlace& place, const ContentWriter& writeContent, const ReplaceGuard& guard,
                         const ExistingFile& existing, const SaveStepHook& step, const FilePlace* keepAt = nullptr);

// Rewrites a hard-linked file in place so that every name shows the new content, through
// a journal that lets a later clean-up of the folder finish a rewrite a kill cut short.
IoStatus ReplaceInPlace(const FilePlace& place, const ContentWriter& writeContent, const ReplaceGuard& guard,
                        const ExistingFile& existing, const SaveStepHook& step);

#endif
