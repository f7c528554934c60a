#ifndef _WIN32

#include "platform/posix_metadata.h"

#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::string ErrnoText() { return std::strerror(errno); }

#ifdef __linux__
// Attributes a process without privileges may lack the right to set (SELinux labels,
// trusted and security namespaces): losing those is not the user's data being lost.
bool IsPrivilegedAttribute(std::string_view name)
{
    return name.starts_with("security.") || name.starts_with("trusted.");
}

// The list of names, grown as long as the file keeps gaining attributes.
bool AttributeNames(int descriptor, std::vector<char>& names)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = flistxattr(descriptor, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = size == 0 ? 0 : flistxattr(descriptor, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}
#endif

}  // namespace

FileStamp StampOf(const struct stat& info)
{
    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::uint64_t>(info.st_size);
#ifdef __APPLE__
    stamp.modifiedNanoseconds = info.st_mtimespec.tv_sec * 1000000000LL + info.st_mtimespec.tv_nsec;
#else
    stamp.modifiedNanoseconds = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
#endif
    return stamp;
}

mode_t NewFileMode()
{
    static mode_t mask = [] {
        // Linux tells the umask without changing it; elsewhere it is set and put back once, early.
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("Umask:"))
                return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
        const mode_t current = umask(022);
        umask(current);
        return current;
    }();
    return 0666 & ~mask;
}

IoStatus CopyExtendedAttributes(int from, int to)
{
#ifdef __linux__
    std::vector<char> names;
    if (!AttributeNames(from, names))
        return IoStatus::Failed("cannot list extended attributes: " + ErrnoText());
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        const ssize_t size = fgetxattr(from, name.c_str(), nullptr, 0);
        if (size < 0) {
            if (IsPrivilegedAttribute(name) || errno == ENODATA)
                continue;
            return IoStatus::Failed("cannot read extended attribute " + name + ": " + ErrnoText());
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = size == 0 ? 0 : fgetxattr(from, name.c_str(), value.data(), value.size());
        if (got < 0)
            return IoStatus::Failed("cannot read extended attribute " + name + ": " + ErrnoText());
        if (fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0 &&
            !IsPrivilegedAttribute(name))
            return IoStatus::Failed("cannot keep extended attribute " + name + ": " + ErrnoText());
    }
#else
    (void)from, (void)to;
#endif
    return {};
}

IoStatus KeepMetadata(int original, const struct stat& originalInfo, int target, const struct stat& targetInfo,
                      mode_t& modeSet)
{
    // The owner first: changing it clears set-user and set-group bits, which the mode then sets or drops.
    // A file made by the original's owner in the original's group needs no change.
    const bool sameOwner = targetInfo.st_uid == originalInfo.st_uid && targetInfo.st_gid == originalInfo.st_gid;
    bool ownerKept = sameOwner || fchown(target, originalInfo.st_uid, originalInfo.st_gid) == 0;
    bool groupKept = ownerKept;
    if (!ownerKept) {
        fchown(target, static_cast<uid_t>(-1), originalInfo.st_gid);
        struct stat now {};
        if (fstat(target, &now) != 0)
            return IoStatus::Failed(ErrnoText());
        ownerKept = now.st_uid == originalInfo.st_uid;
        groupKept = now.st_gid == originalInfo.st_gid;
    }

    if (IoStatus attributes = CopyExtendedAttributes(original, target); !attributes)
        return attributes;

    mode_t mode = originalInfo.st_mode & 07777;
    if (!ownerKept)
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    if (!groupKept)
        mode &= ~static_cast<mode_t>(S_ISGID);
    if (fchmod(target, mode) != 0)
        return IoStatus::Failed(ErrnoText());
    modeSet = mode;
    return {};
}

#endif
