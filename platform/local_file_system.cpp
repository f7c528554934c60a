#include "platform/file_system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

fs::path NativePath(const std::string& path) { return fs::path(path); }

std::string ErrnoText() { return std::strerror(errno); }

// A name beside target that no other file uses, for writing before the rename.
fs::path TemporaryBeside(const fs::path& target)
{
    static std::mt19937_64 random{std::random_device{}()};
    fs::path temporary = target;
    temporary += ".quenbrook-" + std::to_string(random() % 1000000000ULL) + ".tmp";
    return temporary;
}

IoStatus WriteWhole(const fs::path& path, std::string_view bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr)
        return IoStatus::Failed(ErrnoText());
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const std::string writeError = written ? std::string() : ErrnoText();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        return IoStatus::Failed(written ? ErrnoText() : writeError);
    return {};
}

}  // namespace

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
    fs::permissions(NativePath(path), fs::perms::owner_write, fs::perm_options::add, error);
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
    char chunk[1 << 16];
    std::error_code error;
    if (const auto size = fs::file_size(NativePath(path), error); !error)
        bytes.reserve(size);
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    const std::string reason = failed ? ErrnoText() : std::string();
    std::fclose(file);
    if (failed)
        return IoStatus::Failed(reason);
    return {};
}

IoStatus LocalFileSystem::replaceFile(const std::string& path, std::string_view bytes)
{
    std::error_code error;
    // Through a link, the file it points to is replaced and the link stays a link.
    fs::path target = NativePath(path);
    if (fs::is_symlink(target, error))
        target = fs::weakly_canonical(target, error);

    const auto status = fs::status(target, error);
    const bool existed = fs::exists(status);
    const fs::path temporary = TemporaryBeside(target);
    if (IoStatus written = WriteWhole(temporary, bytes); !written)
        return written;
    if (existed)
        fs::permissions(temporary, status.permissions() | fs::perms::owner_write, error);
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
    return entries;
}
