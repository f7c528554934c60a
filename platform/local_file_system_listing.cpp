// The POSIX side's folder listing and look-ups; Windows has local_file_system_windows.cpp.
#ifndef _WIN32

#include "platform/local_file_system.h"

#include "platform/posix_metadata.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

bool LocalFileSystem::fileExists(const std::string& path) const
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

bool LocalFileSystem::folderExists(const std::string& path) const
{
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

bool LocalFileSystem::createFolder(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::create_directory(path, error);
}

void LocalFileSystem::resetAttributes(const std::string&)
{
    // A save renames a new file into place and needs no write permission on the old one;
    // keeping the mode leaves a read-only original read-only when the save fails.
}

void LocalFileSystem::deleteFile(const std::string& path)
{
    std::error_code error;
    fs::remove(path, error);
}

std::optional<FileStamp> LocalFileSystem::stampOf(const std::string& path) const
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return StampOf(info);
}

bool LocalFileSystem::isLink(const std::string& path) const
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::vector<FolderEntry> LocalFileSystem::listFolder(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    // readdir gives each entry's type without a further call for all but odd file systems.
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return entries;
    std::vector<std::string> links;
    while (const dirent* item = readdir(directory)) {
        const std::string_view name = item->d_name;
        if (name == "." || name == "..")
            continue;
        FolderEntry entry;
        entry.name = name;
        unsigned char type = item->d_type;
        if (type == DT_UNKNOWN) {
            struct stat info {};
            if (fstatat(dirfd(directory), item->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISLNK(info.st_mode)   ? DT_LNK
                       : S_ISDIR(info.st_mode) ? DT_DIR
                       : S_ISREG(info.st_mode) ? DT_REG
                                               : DT_FIFO;
        }
        entry.isLink = type == DT_LNK;
        entry.isFolder = type == DT_DIR;
        entry.isOther = type != DT_LNK && type != DT_DIR && type != DT_REG && type != DT_UNKNOWN;
        if (entry.isLink) {
            struct stat target {};
            const bool reached = fstatat(dirfd(directory), item->d_name, &target, 0) == 0;
            entry.isFolder = reached && S_ISDIR(target.st_mode);
            entry.isOther = reached && !S_ISDIR(target.st_mode) && !S_ISREG(target.st_mode);
            links.push_back(entry.name);
        }
        entries.push_back(std::move(entry));
    }
    // The folder as listed, for the reads and saves of the files found in it.
    if (struct stat info {}; fstat(dirfd(directory), &info) == 0)
        listed_.record(folder, info, std::move(links));
    closedir(directory);
    return entries;
}

#endif
