#include "platform/app_data.h"

#include "platform/separator_style.h"

#include <cstdlib>

#ifdef _WIN32
#include "platform/native_path.h"
#endif

namespace {

std::string WithSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != kNativeSeparator)
        folder += kNativeSeparator;
    return folder;
}

#ifdef _WIN32
std::string Environment(const wchar_t* name)
{
    const wchar_t* value = _wgetenv(name);
    return value == nullptr ? std::string() : ProgramTextOf(value);
}
#else
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}
#endif

// The folder when it is absolute: a relative one would put the data wherever the
// program happens to be started, so it counts as unset.
std::string AbsoluteFolder(std::string folder)
{
#ifdef _WIN32
    // Accepts a share or a drive followed by a separator. "C:data" fails because it depends on
    // that drive's current folder.
    const bool absolute = folder.starts_with("\\\\") ||
                          (folder.size() >= 3 && folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/'));
#else
    const bool absolute = folder.starts_with('/');
#endif
    return absolute ? folder : std::string();
}

}  // namespace

std::string UserDataLocation()
{
#ifdef _WIN32
    return WithSeparator(AbsoluteFolder(Environment(L"APPDATA")));
#else
    if (const std::string xdg = AbsoluteFolder(Environment("XDG_DATA_HOME")); !xdg.empty())
        return WithSeparator(xdg);
    const std::string home = AbsoluteFolder(Environment("HOME"));
    return home.empty() ? std::string() : WithSeparator(home) + ".local" + kNativeSeparator + "share" + kNativeSeparator;
#endif
}

std::string PrepareAppDataFolder(FileSystem& files, const std::string& dataLocation)
{
    if (dataLocation.empty())
        return {};
    // Windows always has the roaming folder; a fresh Linux account may lack ~/.local/share.
    for (std::size_t at = dataLocation.find(kNativeSeparator, 1); at != std::string::npos;
         at = dataLocation.find(kNativeSeparator, at + 1)) {
        const std::string level = dataLocation.substr(0, at);
        if (!files.folderExists(level))
            files.createFolder(level);
    }
    std::string folder = WithSeparator(dataLocation) + "Tolvarin";
    if (!files.folderExists(folder))
        files.createFolder(folder);
    folder += std::string(1, kNativeSeparator) + "Quenbrook";
    if (!files.folderExists(folder))
        files.createFolder(folder);
    return folder + kNativeSeparator;
}

std::string RunsFolderOf(const std::string& appDataFolder)
{
    return appDataFolder.empty() ? std::string() : appDataFolder + "Runs" + kNativeSeparator;
}

std::string BackupsFolderOf(const std::string& appDataFolder)
{
    return appDataFolder.empty() ? std::string() : appDataFolder + "Backups";
}
