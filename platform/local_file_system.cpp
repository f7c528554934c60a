// The POSIX side; Windows has local_file_system_windows.cpp.
#ifndef _WIN32

#include "platform/local_file_system.h"

#include "platform/mapped_file.h"
#include "platform/posix_metadata.h"
#include "platform/posix_temporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/sysinfo.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCopyChunkBytes = 1 << 16;
// Smaller files are read: a mapping costs more than the copy.
constexpr off_t kMapFromBytes = 1 << 20;
constexpr const char* kNotRegularReason = "not a regular file";

std::string ErrnoText() { return std::strerror(errno); }

// Memory for a whole file's bytes. A big block asks for huge pages, which spares most
// of the page faults of reading a big file into fresh memory.
std::shared_ptr<char[]> AllocateBytes(std::size_t size)
{
#ifdef __linux__
    constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;
    if (size >= kHugePageBytes) {
        void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        madvise(memory, size, MADV_HUGEPAGE);
        return std::shared_ptr<char[]>(static_cast<char*>(memory), [size](char* block) { munmap(block, size); });
    }
#endif
    return std::shared_ptr<char[]>(new char[size]);
}

// Closes a descriptor on every path out of a scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (descriptor_ >= 0)
            close(descriptor_);
    }
    void reset(int descriptor)
    {
        if (descriptor_ >= 0)
            close(descriptor_);
        descriptor_ = descriptor;
    }
    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    int release() { return std::exchange(descriptor_, -1); }

private:
    int descriptor_;
};

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

IoStatus WriteAll(int descriptor, std::string_view bytes, off_t offset)
{
    while (!bytes.empty()) {
        const ssize_t written = pwrite(descriptor, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return IoStatus::Failed(ErrnoText());
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return {};
}

// Writes the content at the start of the file; the first failure stops further writes.
IoStatus WriteContent(int descriptor, const ContentWriter& writeContent, off_t& size)
{
    IoStatus status;
    size = 0;
    writeContent([&](std::string_view piece) {
        if (!status)
            return;
        status = WriteAll(descriptor, piece, size);
        size += static_cast<off_t>(piece.size());
    });
    return status;
}

// Copies every byte of from over the start of to, leaving to's length to the caller.
IoStatus CopyBytes(int from, int to, off_t& size, const StopCheck& stopped = {})
{
    // Not zeroed: the backup of a small file would pay for a whole chunk of zeros.
    auto chunk = std::make_unique_for_overwrite<char[]>(kCopyChunkBytes);
    size = 0;
    for (;;) {
        const ssize_t got = pread(from, chunk.get(), kCopyChunkBytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return IoStatus::Failed(ErrnoText());
        if (got == 0)
            return {};
        if (IoStatus written = WriteAll(to, {chunk.get(), static_cast<std::size_t>(got)}, size); !written)
            return written;
        size += got;
        if (stopped && stopped())
            return IoStatus::Failed(kCopyStoppedReason);
    }
}

IoStatus Sync(int descriptor)
{
    if (fsync(descriptor) != 0 && errno != EINVAL)
        return IoStatus::Failed(ErrnoText());
    return {};
}

// Space for the new content is taken before the first byte of the old is overwritten,
// so a full disk fails the save while the file is still whole.
IoStatus Reserve(int descriptor, off_t size)
{
#ifdef __linux__
    if (size > 0 && fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return IoStatus::Failed(ErrnoText());
#else
    (void)descriptor, (void)size;
#endif
    return {};
}

// The permission bits a file may have when it must grant no more than accessOf.
std::optional<mode_t> AccessLimit(const std::string& accessOf)
{
    struct stat info {};
    if (accessOf.empty() || stat(accessOf.c_str(), &info) != 0)
        return std::nullopt;
    return info.st_mode & 0777;
}

IoStatus CheckUnchanged(const std::string& target, const ReplaceGuard& guard)
{
    if (!guard.unchangedSince)
        return {};
    struct stat now {};
    if (stat(target.c_str(), &now) != 0 || StampOf(now) != *guard.unchangedSince)
        return IoStatus::Failed(kChangedOnDiskReason);
    return {};
}

// The file a link at path names, which a save through the link writes; path itself when
// no link is there or it cannot be followed.
std::string LinkTarget(const std::string& path)
{
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error)))
        return path;
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path : resolved.string();
}

// A read's descriptor, left open for a save of the same file. Once a save replaced the
// file it is often the file's last descriptor, whose close frees the file's blocks: that
// close goes to the closer.
class PosixOpenedFile final : public OpenedFile {
public:
    PosixOpenedFile(int descriptor, std::shared_ptr<LateCloser> closer)
        : descriptor_(descriptor), closer_(std::move(closer))
    {
    }
    ~PosixOpenedFile() override
    {
        if (replaced_)
            closer_->close(descriptor_);
        else
            close(descriptor_);
    }
    int descriptor() const { return descriptor_; }
    void markReplaced() { replaced_ = true; }

private:
    int descriptor_;
    std::shared_ptr<LateCloser> closer_;
    bool replaced_ = false;
};

// The file replaced: its descriptor and metadata, when one is there.
struct ExistingFile {
    int descriptor = -1;  // opened's, or asRead's
    Descriptor opened;    // when the save opened the file itself
    PosixOpenedFile* asRead = nullptr;
    struct stat info {};
    bool isLink = false;  // a symbolic link stands at the path
    bool valid() const { return descriptor >= 0; }
};

IoStatus OpenExisting(const std::string& target, ExistingFile& existing)
{
    const int descriptor = open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    existing.isLink = descriptor < 0 && errno == ELOOP;
    if (descriptor < 0)
        return errno == ENOENT || errno == ELOOP ? IoStatus() : IoStatus::Failed(ErrnoText());
    existing.opened.reset(descriptor);
    existing.descriptor = descriptor;
    if (fstat(descriptor, &existing.info) != 0)
        return IoStatus::Failed(ErrnoText());
    if (!S_ISREG(existing.info.st_mode))
        return IoStatus::Failed(kNotRegularReason);
    return {};
}

// The read's descriptor of the file at the path, while that file still has a name; its
// metadata is taken afresh, since a save keeps the file's metadata as it is now.
bool TakeOpenedFile(OpenedFile* asRead, ExistingFile& existing)
{
    auto* file = dynamic_cast<PosixOpenedFile*>(asRead);
    if (file == nullptr || fstat(file->descriptor(), &existing.info) != 0 || existing.info.st_nlink == 0)
        return false;
    existing.descriptor = file->descriptor();
    existing.asRead = file;
    return true;
}

IoStatus ReplaceByRename(const std::string& target, const ContentWriter& writeContent, const ReplaceGuard& guard,
                         const ExistingFile& existing)
{
    TemporaryFile temporary;
    if (IoStatus created = temporary.create(FolderOf(target)); !created)
        return created;
    off_t size = 0;
    if (IoStatus written = WriteContent(temporary.descriptor(), writeContent, size); !written)
        return written;
    mode_t given = NewFileMode();
    if (existing.valid()) {
        if (IoStatus kept = KeepMetadata(existing.descriptor, existing.info, temporary.descriptor(),
                                           temporary.madeAs(), given); !kept)
            return kept;
    } else if (fchmod(temporary.descriptor(), given) != 0) {
        return IoStatus::Failed(ErrnoText());
    }
    mode_t mode = given;
    if (const std::optional<mode_t> limit = AccessLimit(guard.accessOf))
        mode &= *limit;
    if (guard.ownerMayWrite)
        mode |= S_IWUSR;
    if (mode != given && fchmod(temporary.descriptor(), mode) != 0)
        return IoStatus::Failed(ErrnoText());
#ifdef __linux__
    // A rename over a file makes ext4 (and btrfs) start writing the new bytes out, so that
    // a crash cannot leave the name with no content, and it does so holding the folder's
    // lock. Started here, the same writing leaves the lock free for other saves in the folder.
    if (existing.valid())
        sync_file_range(temporary.descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    if (IoStatus unchanged = CheckUnchanged(target, guard); !unchanged)
        return unchanged;
    return temporary.renameOver(target);
}

// Rewrites a hard-linked file in place so that every name shows the new content. Both
// contents are whole on disk beside it first: the new one in a temporary, the old one in
// an undo copy that puts the file back when the rewrite fails and is left for the user
// when the process dies in the middle.
IoStatus ReplaceInPlace(const std::string& target, const ContentWriter& writeContent, const ReplaceGuard& guard,
                        const ExistingFile& existing)
{
    const std::string folder = FolderOf(target);
    TemporaryFile fresh, undo;
    off_t newSize = 0, oldSize = 0;
    if (IoStatus created = fresh.create(folder); !created)
        return created;
    if (IoStatus written = WriteContent(fresh.descriptor(), writeContent, newSize); !written)
        return written;
    if (IoStatus created = undo.create(folder, kUndoCopySuffix); !created)
        return created;
    if (IoStatus copied = CopyBytes(existing.descriptor, undo.descriptor(), oldSize); !copied)
        return copied;
    if (IoStatus synced = Sync(undo.descriptor()); !synced)
        return synced;
    if (IoStatus synced = Sync(fresh.descriptor()); !synced)
        return synced;

    // The owner of a read-only file may write it for the moment of the rewrite.
    const mode_t mode = existing.info.st_mode & 07777;
    const bool madeWritable = access(target.c_str(), W_OK) != 0 && fchmod(existing.descriptor, mode | S_IWUSR) == 0;
    Descriptor file(open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    const int openError = errno;
    IoStatus status;
    if (!file.valid())
        status = IoStatus::Failed(std::strerror(openError));
    else if (struct stat info {}; fstat(file.get(), &info) != 0 || info.st_ino != existing.info.st_ino ||
                                  info.st_dev != existing.info.st_dev)
        status = IoStatus::Failed(kChangedOnDiskReason);
    else if (IoStatus unchanged = CheckUnchanged(target, guard); !unchanged)
        status = unchanged;
    else if (IoStatus reserved = Reserve(file.get(), newSize); !reserved)
        status = reserved;
    else {
        off_t copied = 0;
        status = CopyBytes(fresh.descriptor(), file.get(), copied);
        if (status && ftruncate(file.get(), newSize) != 0)
            status = IoStatus::Failed(ErrnoText());
        if (status)
            status = Sync(file.get());
        if (!status) {
            // Put the old bytes and times back; the undo copy stays if even that fails.
            off_t restored = 0;
            const timespec times[2] = {existing.info.st_atim, existing.info.st_mtim};
            if (CopyBytes(undo.descriptor(), file.get(), restored) && ftruncate(file.get(), oldSize) == 0) {
                futimens(file.get(), times);
            } else {
                status.reason += "; the old content is kept in " + undo.path();
                undo.keep();
            }
        }
    }
    if (status && guard.ownerMayWrite)
        fchmod(existing.descriptor, mode | S_IWUSR);
    else if (madeWritable)
        fchmod(existing.descriptor, mode);
    return status;
}

}  // namespace

IoStatus LocalFileSystem::readDocument(const std::string& path, FileBytes& bytes)
{
    // Opened without following a link first: a descriptor of the file the path itself
    // names is kept for the save.
    int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const bool throughLink = descriptor < 0 && errno == ELOOP;
    if (throughLink)
        descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    Descriptor file(descriptor);
    if (!file.valid())
        return IoStatus::Failed(ErrnoText());
    const auto keepOpen = [&] {
        if (!throughLink)
            bytes.opened = std::make_shared<PosixOpenedFile>(file.release(), closer_);
    };
    struct stat before {};
    if (fstat(file.get(), &before) != 0)
        return IoStatus::Failed(ErrnoText());
    if (!S_ISREG(before.st_mode))
        return IoStatus::Failed(kNotRegularReason);
    // A big file is mapped: its pages are the page cache's, not fresh memory, and a file
    // larger than the memory left can still be edited.
    if (before.st_size >= kMapFromBytes) {
        if (std::optional<MappedBytes> mapped = MapWholeFile(file.get(), static_cast<std::size_t>(before.st_size))) {
            bytes.data = std::move(mapped->data);
            bytes.size = static_cast<std::size_t>(before.st_size);
            bytes.cutShort = std::move(mapped->cutShort);
            bytes.forgetPages = mapped->forgetPages;
            bytes.stamp = StampOf(before);
            bytes.permissions = before.st_mode & 07777;
            keepOpen();
            return {};
        }
    }
#ifdef __linux__
    // Memory the system cannot give at all fails the file at once instead of waking the OOM
    // killer. Only a file too big to map can be that big; small files skip the call.
    if (struct sysinfo memory {}; before.st_size >= kMapFromBytes && sysinfo(&memory) == 0 &&
        static_cast<unsigned long long>(before.st_size) / memory.mem_unit > memory.totalram + memory.totalswap)
        return IoStatus::Failed(std::strerror(ENOMEM));
#endif
    // One byte more than the size shows a file that grows; the memory is not cleared before the read fills it.
    std::size_t capacity = static_cast<std::size_t>(before.st_size) + 1;
    std::shared_ptr<char[]> text = AllocateBytes(capacity);
    std::size_t got = 0;
    for (;;) {
        if (got == capacity) {
            std::shared_ptr<char[]> larger = AllocateBytes(capacity * 2);
            std::memcpy(larger.get(), text.get(), got);
            text = std::move(larger);
            capacity *= 2;
        }
        const ssize_t step = read(file.get(), text.get() + got, capacity - got);
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            return IoStatus::Failed(ErrnoText());
        if (step == 0)
            break;
        got += static_cast<std::size_t>(step);
        // All the bytes the file had and room left over: its end, without a read spent to
        // learn it.
        if (got == static_cast<std::size_t>(before.st_size) && got < capacity)
            break;
    }
    // A file that shrank shows here. One that grew, or changed in place, no longer has the
    // stamp taken before the read, and a save compares that stamp with the file's own.
    if (got != static_cast<std::size_t>(before.st_size))
        return IoStatus::Failed(kChangedWhileReadReason);
    bytes.size = got;
    bytes.data = std::move(text);
    bytes.stamp = StampOf(before);
    bytes.permissions = before.st_mode & 07777;
    keepOpen();
    return {};
}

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

IoStatus LocalFileSystem::copyFile(const std::string& source, const std::string& target, const StopCheck& stopped)
{
    Descriptor from(open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!from.valid() || fstat(from.get(), &info) != 0)
        return IoStatus::Failed(ErrnoText());
    if (!S_ISREG(info.st_mode))
        return IoStatus::Failed(kNotRegularReason);
    const std::string folder = FolderOf(target);
    removeStaleTemporariesOnce(folder);
    // Written whole under a temporary name, then renamed: a full disk leaves no cut-off copy,
    // and a link at target is replaced, never written through.
    TemporaryFile temporary;
    if (IoStatus created = temporary.create(folder); !created)
        return created;
    off_t size = 0;
    if (IoStatus copied = CopyBytes(from.get(), temporary.descriptor(), size, stopped); !copied)
        return copied;
    CopyExtendedAttributes(from.get(), temporary.descriptor());
    const timespec times[2] = {info.st_atim, info.st_mtim};
    if (fchmod(temporary.descriptor(), info.st_mode & 0777) != 0 || futimens(temporary.descriptor(), times) != 0)
        return IoStatus::Failed(ErrnoText());
    return temporary.renameOver(target);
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

IoStatus LocalFileSystem::readFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return IoStatus::Failed(ErrnoText());
    char chunk[1 << 16];
    std::size_t more;
    while ((more = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, more);
    const bool failed = std::ferror(file) != 0;
    const std::string reason = failed ? ErrnoText() : std::string();
    std::fclose(file);
    if (failed)
        return IoStatus::Failed(reason);
    return {};
}

IoStatus LocalFileSystem::replaceFileWith(const std::string& path, const ContentWriter& writeContent)
{
    ReplaceGuard plain;
    plain.ownerMayWrite = true;
    return replaceFileGuarded(path, writeContent, plain);
}

IoStatus LocalFileSystem::replaceFileGuarded(const std::string& path, const ContentWriter& writeContent,
                                             const ReplaceGuard& guard)
{
    std::string target = path;
    ExistingFile existing;
    if (!guard.throughLink || !TakeOpenedFile(guard.asRead.get(), existing)) {
        IoStatus opened = OpenExisting(target, existing);
        // Only a link at the path costs the look that follows it.
        if (opened && existing.isLink && guard.throughLink) {
            target = LinkTarget(path);
            if (target != path)
                opened = OpenExisting(target, existing);
        }
        if (!opened)
            return opened;
    }
    removeStaleTemporariesOnce(FolderOf(target));
    if (guard.unchangedSince && (!existing.valid() || StampOf(existing.info) != *guard.unchangedSince))
        return IoStatus::Failed(kChangedOnDiskReason);
    if (guard.throughLink && existing.valid() && existing.info.st_nlink > 1)
        return ReplaceInPlace(target, writeContent, guard, existing);
    IoStatus replaced = ReplaceByRename(target, writeContent, guard, existing);
    // Often the last descriptor of the replaced file, whose blocks are freed on the close.
    if (replaced && existing.opened.valid())
        closer_->close(existing.opened.release());
    if (replaced && existing.asRead != nullptr)
        existing.asRead->markReplaced();
    return replaced;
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

void LocalFileSystem::removeStaleTemporariesOnce(const std::string& folder)
{
    {
        const std::shared_lock lock(cleanedMutex_);
        if (cleanedFolders_.count(folder) != 0)
            return;
    }
    {
        const std::lock_guard lock(cleanedMutex_);
        if (!cleanedFolders_.insert(folder).second)
            return;
    }
    // Outside the lock, so other saves wait for no folder's listing; a temporary they make
    // meanwhile is locked, which the cleaner leaves alone.
    RemoveStaleTemporaries(folder);
}

std::vector<FolderEntry> LocalFileSystem::listFolder(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    // readdir gives each entry's type without a further call for all but odd file systems.
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return entries;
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
                type = S_ISLNK(info.st_mode) ? DT_LNK : S_ISDIR(info.st_mode) ? DT_DIR : DT_REG;
        }
        entry.isLink = type == DT_LNK;
        entry.isFolder = type == DT_DIR;
        if (entry.isLink) {
            struct stat target {};
            entry.isFolder = fstatat(dirfd(directory), item->d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
        }
        entries.push_back(std::move(entry));
    }
    closedir(directory);
    return entries;
}

#endif
