#include "platform/app_data.h"

#include <cstdlib>

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

std::string WithSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != kSeparator)
        folder += kSeparator;
    return folder;
}

// A variable's value when it names an absolute folder: a relative one would put the
// data wherever the program happens to be started, so it counts as unset.
std::string AbsoluteFolderFrom(const char* name)
{
    const char* value = std::getenv(name);
    const std::string folder = value == nullptr ? std::string() : std::string(value);
#ifdef _WIN32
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
    return WithSeparator(AbsoluteFolderFrom("APPDATA"));
#else
    if (const std::string xdg = AbsoluteFolderFrom("XDG_DATA_HOME"); !xdg.empty())
        return WithSeparator(xdg);
    const std::string home = AbsoluteFolderFrom("HOME");
    return home.empty() ? std::string() : WithSeparator(home) + ".local" + kSeparator + "share" + kSeparator;
#endif
}

std::string PrepareAppDataFolder(FileSystem& files, const std::string& dataLocation)
{
    if (dataLocation.empty())
        return {};
    // Windows always has the roaming folder; a fresh Linux account may lack ~/.local/share.
    for (std::size_t at = dataLocation.find(kSeparator, 1); at != std::string::npos;
         at = dataLocation.find(kSeparator, at + 1)) {
        const std::string level = dataLocation.substr(0, at);
        if (!files.folderExists(level))
            files.createFolder(level);
    }
    std::string folder = WithSeparator(dataLocation) + "Tolvarin";
    if (!files.folderExists(folder))
        files.createFolder(folder);
    folder += std::string(1, kSeparator) + "Quenbrook";
    if (!files.folderExists(folder))
        files.createFolder(folder);
    return folder + kSeparator;
}
