#ifndef _WIN32

#include "platform/posix_temporary.h"

#include "platform/in_place_journal.h"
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

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

TemporaryFile::~TemporaryFile()
{
    if (descriptor_ < 0)
        return;
    if (!name_.empty())
        unlinkat(folder_, name_.c_str(), 0);
    close(descriptor_);
}

IoStatus TemporaryFile::create(int folder, const std::string& shownAs, std::string_view suffix)
{
    // Seeded once per thread: opening a random device for every save shows in runs over many small files.
    thread_local std::mt19937_64 names = [] {
        std::random_device random;
        return std::mt19937_64((static_cast<unsigned long long>(random()) << 32) ^ random() ^ getpid());
    }();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = TemporaryName(names(), suffix);
        const int descriptor =
            openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor < 0 && errno == EEXIST)
            continue;
        if (descriptor < 0)
            return IoStatus::Failed("cannot make a temporary file in " + shownAs + ": " + std::strerror(errno));
        // A cleaner may have taken the name in the moment before the lock: then take another.
        // Cleaners only remove names, and the file had no other, so a link count above zero
        // says the name is still this file's.
        struct stat opened {};
        const bool locked = flock(descriptor, LOCK_EX) == 0;
        const bool stillNamed = fstat(descriptor, &opened) == 0 && opened.st_nlink > 0;
        if (!locked || !stillNamed) {
            if (stillNamed)
                unlinkat(folder, name.c_str(), 0);
            close(descriptor);
            continue;
        }
        folder_ = folder;
        descriptor_ = descriptor;
        name_ = name;
        madeAs_ = opened;
        return {};
    }
    return IoStatus::Failed("no free temporary name in " + shownAs);
}

IoStatus TemporaryFile::renameOver(const std::string& target)
{
    if (renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0)
        return IoStatus::Failed(std::strerror(errno));
    name_.clear();
    return {};
}

bool IsOwnAbandonedTemporary(const struct stat& info)
{
    const uid_t self = geteuid();
    return S_ISREG(info.st_mode) && (self == 0 || info.st_uid == self);
}

void CleanAbandonedFiles(int folder)
{
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* directory = listing < 0 ? nullptr : fdopendir(listing);
    if (directory == nullptr) {
        if (listing >= 0)
            close(listing);
        return;
    }
    while (const dirent* item = readdir(directory)) {
        if (!IsTemporaryName(item->d_name))
            continue;
        const int descriptor = openat(folder, item->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat opened {}, named {};
        // The lock is free only when no writer has the file open; the name must still be this file.
        if (fstat(descriptor, &opened) == 0 && IsOwnAbandonedTemporary(opened) &&
            flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(folder, item->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named)) {
            if (IsJournalName(item->d_name))
                FinishFromJournal(folder, item->d_name, descriptor);
            else
                unlinkat(folder, item->d_name, 0);
        }
        close(descriptor);
    }
    closedir(directory);
}

#endif
