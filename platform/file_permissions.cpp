#include "platform/file_permissions.h"

#include "platform/native_path.h"

#include <filesystem>

void CopyPermissions(const std::string& source, const std::string& target)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(NativePathOf(source), error);
    if (error)
        return;
    std::filesystem::permissions(NativePathOf(target), status.permissions(), std::filesystem::perm_options::replace,
                                 error);
}
