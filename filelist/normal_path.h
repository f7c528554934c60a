#pragma once

#include "platform/separator_style.h"

#include <string>
#include <string_view>

// The absolute, lexically normal spelling of a path, so that one file has one row
// and nothing built from the path climbs out of a folder: a relative path is taken
// from workingFolder (itself absolute), "." components and empty ones go, and ".."
// removes the name before it (never the root). Links are not resolved.
// Windows style also takes "/" as a separator and keeps the drive ("C:\") or the
// share ("\\server\share\") as the root; a path that starts at "\" takes the
// working folder's drive.
std::string NormalPath(std::string_view path, std::string_view workingFolder,
                       SeparatorStyle style = NativeSeparatorStyle());

// NormalPath from the process's working folder.
std::string NormalPathFromHere(std::string_view path);
