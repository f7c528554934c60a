#pragma once

#include "platform/file_system.h"

#include <string>

// The whole text of a task or list file: a regular file, or "-" for standard input.
// Anything else (a device, a FIFO, a folder) is refused before a byte is read, so a
// run never waits on an endless or blocking source. Throws UsageError naming what
// (e.g. "task file") and the path.
std::string ReadInputFile(FileSystem& files, const std::string& path, const std::string& what);
