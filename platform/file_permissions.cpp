/*
 * Reads, sets and copies permission bits through std::filesystem, taking failures as error codes
 * instead of exceptions.
 */
#include "platform/file_permissions.h"

#include "platform/native_path.h"

#include <filesystem>

std::optional<unsigned> PermissionBitsOf(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(NativePathOf(path), error);
    // A missing file can also show as the status's type, so that is tested besides the error.
    if (error || !std::filesystem::exists(status))
        return std::nullopt;
    // The mask is 07777: the set-ID and sticky bits are kept along with the read, write and
    // execute bits.
    return static_cast<unsigned>(status.permissions() & std::filesystem::perms::mask);
}

void SetPermissionBits(const std::string& path, unsigned bits)
{
    std::error_code error;
    std::filesystem::permissions(NativePathOf(path), static_cast<std::filesystem::perms>(bits),
                                 std::filesystem::perm_options::replace, error);
}

void CopyPermissions(const std::string& source, const std::string& target)
{
    // When source cannot be seen, target keeps the bits it has.
    if (const std::optional<unsigned> bits = PermissionBitsOf(source))
        SetPermissionBits(target, *bits);
}
