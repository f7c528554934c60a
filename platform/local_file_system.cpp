// The POSIX side; Windows has local_file_system_windows.cpp.
#ifndef _WIN32

#include "platform/local_file_system.h"
#include "platform/native_path.h"

#ifdef __linux__
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>

namespace fs = std::filesystem;

namespace {

constexpr off_t kSmallDocumentBytes = 1 << 20;

fs::path NativePath(const std::string& path) { return NativePathOf(path); }

std::string ErrnoText() { return std::strerror(errno); }

// A name beside target that no other file uses, for writing before the rename.
fs::path TemporaryBeside(const fs::path& target)
{
    fs::path temporary = target;
    temporary += ".quenbrook-" + std::to_string(std::random_device{}()) + ".tmp";
    return temporary;
}

IoStatus WriteNew(const fs::path& path, const ContentWriter& writeContent, std::optional<fs::perms> permissions)
{
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr)
        return IoStatus::Failed(ErrnoText());
#ifndef _WIN32
    if (permissions)
        fchmod(fileno(file), static_cast<mode_t>(*permissions));
#endif
    std::string writeError;
    writeContent([&](std::string_view piece) {
        if (writeError.empty() && std::fwrite(piece.data(), 1, piece.size(), file) != piece.size())
            writeError = ErrnoText();
    });
    const bool closed = std::fclose(file) == 0;
    if (writeError.empty() && !closed)
        writeError = ErrnoText();
    if (!writeError.empty())
        return IoStatus::Failed(writeError);
#ifdef _WIN32
    if (permissions) {
        std::error_code ignored;
        fs::permissions(path, *permissions, ignored);
    }
#endif
    return {};
}

#ifdef __linux__
// Reading is cheaper than setting up and tearing down a mapping for a small file.
IoStatus ReadSmall(int descriptor, std::size_t size, FileBytes& bytes)
{
    auto text = std::make_shared<std::string>(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const ssize_t step = read(descriptor, text->data() + got, size - got);
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            return IoStatus::Failed(ErrnoText());
        if (step == 0)
            break;
        got += static_cast<std::size_t>(step);
    }
    text->resize(got);
    bytes.size = got;
    bytes.data = std::shared_ptr<const char[]>(text, text->data());
    return {};
}

// Mapping a big file shares the system's cached pages instead of copying them into fresh memory.
// A failed mapping answers a failure without a reason, so the caller falls back to reading.
IoStatus MapLarge(int descriptor, std::size_t size, FileBytes& bytes)
{
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
    if (mapped == MAP_FAILED)
        return IoStatus::Failed("");
    bytes.data = std::shared_ptr<const char[]>(static_cast<const char*>(mapped),
                                               [size](const char* block) { munmap(const_cast<char*>(block), size); });
    bytes.size = size;
    return {};
}
#endif

}  // namespace

IoStatus LocalFileSystem::readDocument(const std::string& path, FileBytes& bytes)
{
#ifdef __linux__
    const int descriptor = open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return IoStatus::Failed(ErrnoText());
    struct stat info {};
    const bool regular = fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    const auto size = static_cast<std::size_t>(info.st_size);
    IoStatus status = IoStatus::Failed("");
    if (regular && info.st_size < kSmallDocumentBytes)
        status = ReadSmall(descriptor, size, bytes);
    else if (regular)
        status = MapLarge(descriptor, size, bytes);
    close(descriptor);
    if (status || !status.reason.empty())
        return status;
#endif
    return FileSystem::readDocument(path, bytes);
}

bool LocalFileSystem::fileExists(const std::string& path) const
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(NativePath(path), error);
}

bool LocalFileSystem::folderExists(const std::string& path) const
{
    std::error_code error;
    return !path.empty() && fs::is_directory(NativePath(path), error);
}

bool LocalFileSystem::createFolder(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::create_directory(NativePath(path), error);
}

IoStatus LocalFileSystem::copyFile(const std::string& source, const std::string& target)
{
    std::error_code error;
    fs::copy_file(NativePath(source), NativePath(target), fs::copy_options::overwrite_existing, error);
    if (error)
        return IoStatus::Failed(error.message());
    return {};
}

void LocalFileSystem::resetAttributes(const std::string& path)
{
    std::error_code error;
    const fs::perms permissions = fs::status(NativePath(path), error).permissions();
    if (!error && (permissions & fs::perms::owner_write) == fs::perms::none)
        fs::permissions(NativePath(path), permissions | fs::perms::owner_write, fs::perm_options::replace, error);
}

void LocalFileSystem::deleteFile(const std::string& path)
{
    std::error_code error;
    fs::remove(NativePath(path), error);
}

IoStatus LocalFileSystem::readFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    std::FILE* file = std::fopen(NativePath(path).c_str(), "rb");
    if (file == nullptr)
        return IoStatus::Failed(ErrnoText());
    std::error_code error;
    std::size_t size = fs::file_size(NativePath(path), error);
    if (error)
        size = 0;
    // Read straight into the result; a file that grows meanwhile is read to its end.
    bytes.resize(size);
    const std::size_t got = std::fread(bytes.data(), 1, size, file);
    bytes.resize(got);
    if (got == size) {
        char chunk[1 << 16];
        std::size_t more;
        while ((more = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            bytes.append(chunk, more);
    }
    const bool failed = std::ferror(file) != 0;
    const std::string reason = failed ? ErrnoText() : std::string();
    std::fclose(file);
    if (failed)
        return IoStatus::Failed(reason);
    return {};
}

IoStatus LocalFileSystem::replaceFileWith(const std::string& path, const ContentWriter& writeContent)
{
    std::error_code error;
    fs::path target = NativePath(path);
    fs::file_status status = fs::symlink_status(target, error);
    // Through a link, the file it points to is replaced and the link stays a link.
    if (fs::is_symlink(status)) {
        target = fs::weakly_canonical(target, error);
        status = fs::status(target, error);
    }
    std::optional<fs::perms> permissions;
    if (fs::exists(status))
        permissions = status.permissions() | fs::perms::owner_write;
    const fs::path temporary = TemporaryBeside(target);
    if (IoStatus written = WriteNew(temporary, writeContent, permissions); !written) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return written;
    }
    fs::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return IoStatus::Failed(error.message());
    }
    return {};
}

std::vector<FolderEntry> LocalFileSystem::listFolder(const std::string& folder)
{
    std::vector<FolderEntry> entries;
#ifdef __linux__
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
#else
    std::error_code error;
    fs::directory_iterator it(NativePath(folder), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        FolderEntry entry;
        entry.name = it->path().filename().string();
        std::error_code typeError;
        entry.isLink = it->is_symlink(typeError);
        entry.isFolder = it->is_directory(typeError);
        entries.push_back(std::move(entry));
    }
#endif
    return entries;
}

#endif
