#pragma once

#ifndef _WIN32

#include "platform/file_system.h"
#include "platform/posix_file_place.h"

#include <sys/stat.h>

// Copies the file open at from (info, its metadata) to the name of to: written whole under
// a temporary name first, so that a full disk leaves no cut-off copy and a link at the name
// is replaced, never written through. The copy keeps the mode, times and extended attributes.
IoStatus CopyOpenFileTo(int from, const struct stat& info, const FilePlace& to, const StopCheck& stopped = {},
                        const ByteSink& eachPiece = {});

// Keeps the file at original, open at descriptor (info, its metadata), at backup, just before
// a save renames a new file over it: the very file, linked there, and a copy where no link
// can be made (another device, a file system without links, a refusal).
IoStatus LinkOrCopyOriginal(const FilePlace& original, int descriptor, const struct stat& info,
                            const FilePlace& backup);

// Keeps a copy of the file open at descriptor at backup: the way of a file that keeps its
// inode when saved, and of one that cannot be linked.
IoStatus KeepCopyOf(int descriptor, const struct stat& info, const FilePlace& backup);

// Takes a backup kept for a save back, when the save failed after all: the original is still
// at its name, and a link left beside it would make it a file of two names.
void DropKeptOriginal(const FilePlace& backup);

#endif
