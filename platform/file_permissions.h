#pragma once

#include <optional>
#include <string>

// A file's permission bits (the read-only flag on Windows shows as no write bits),
// through any link; none when the file cannot be seen.
std::optional<unsigned> PermissionBitsOf(const std::string& path);
// Sets them again; failures are ignored.
void SetPermissionBits(const std::string& path, unsigned bits);
// Gives target the permission bits of source; failures are ignored.
void CopyPermissions(const std::string& source, const std::string& target);
