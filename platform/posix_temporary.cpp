#ifndef _WIN32

#include "platform/posix_temporary.h"

#include "platform/temporary_name.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

constexpr int kNameAttempts = 100;

std::string InFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

TemporaryFile::~TemporaryFile()
{
    if (descriptor_ < 0)
        return;
    if (!path_.empty())
        unlink(path_.c_str());
    close(descriptor_);
}

IoStatus TemporaryFile::create(const std::string& folder, std::string_view suffix)
{
    // Seeded once per thread: opening a random device for every save shows in runs over many small files.
    thread_local std::mt19937_64 names = [] {
        std::random_device random;
        return std::mt19937_64((static_cast<unsigned long long>(random()) << 32) ^ random() ^ getpid());
    }();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string path = InFolder(folder, TemporaryName(names(), suffix));
        const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor < 0 && errno == EEXIST)
            continue;
        if (descriptor < 0)
            return IoStatus::Failed("cannot make a temporary file in " + (folder.empty() ? std::string(".") : folder) +
                                    ": " + std::strerror(errno));
        // A cleaner may have taken the name in the moment before the lock: then take another.
        // Cleaners only remove names, and the file had no other, so a link count above zero
        // says the name is still this file's.
        struct stat opened {};
        const bool locked = flock(descriptor, LOCK_EX) == 0;
        const bool stillNamed = fstat(descriptor, &opened) == 0 && opened.st_nlink > 0;
        if (!locked || !stillNamed) {
            if (stillNamed)
                unlink(path.c_str());
            close(descriptor);
            continue;
        }
        descriptor_ = descriptor;
        path_ = path;
        madeAs_ = opened;
        return {};
    }
    return IoStatus::Failed("no free temporary name in " + (folder.empty() ? std::string(".") : folder));
}

IoStatus TemporaryFile::renameOver(const std::string& target)
{
    if (rename(path_.c_str(), target.c_str()) != 0)
        return IoStatus::Failed(std::strerror(errno));
    path_.clear();
    return {};
}

void RemoveStaleTemporaries(const std::string& folder)
{
    DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
    if (directory == nullptr)
        return;
    const int folderDescriptor = dirfd(directory);
    while (const dirent* item = readdir(directory)) {
        if (!IsDisposableTemporaryName(item->d_name))
            continue;
        const int descriptor =
            openat(folderDescriptor, item->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat opened {}, named {};
        // The lock is free only when no writer has the file open; the name must still be this file.
        if (fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(folderDescriptor, item->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named))
            unlinkat(folderDescriptor, item->d_name, 0);
        close(descriptor);
    }
    closedir(directory);
}

#endif
