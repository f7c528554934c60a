#pragma once

#include <string>

// Gives target the permission bits of source (the read-only flag on Windows);
// failures are ignored.
void CopyPermissions(const std::string& source, const std::string& target);
