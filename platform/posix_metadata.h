#pragma once

#ifndef _WIN32

#include "platform/file_system.h"

#include <sys/stat.h>

// What a file's metadata looks like to a save.
FileStamp StampOf(const struct stat& info);

// The permission bits a newly made file gets from this process (0666 less the umask).
mode_t NewFileMode();

// Gives the file open at target the owner and group of original (as far as the process
// may), its extended attributes (POSIX ACLs are one of them) and its mode. A set-user or
// set-group bit is dropped when the owner or group could not be kept. targetInfo is target
// as it was made; modeSet is the mode given.
IoStatus KeepMetadata(int original, const struct stat& originalInfo, int target, const struct stat& targetInfo,
                      mode_t& modeSet);

// Copies every extended attribute that the process may read and set.
IoStatus CopyExtendedAttributes(int from, int to);

#endif
