#pragma once

#include "platform/file_system.h"

#include <string>
#include <string_view>

// Adds bytes at the end of a file, creating it when missing; the file is closed
// again, so what was appended outlives a killed process.
IoStatus AppendToFile(const std::string& path, std::string_view bytes);
