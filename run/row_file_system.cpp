#include "run/row_file_system.h"

RowFileSystem::RowFileSystem(FileSystem& files, std::string originalPath)
    : files_(files), originalPath_(std::move(originalPath))
{
}

IoStatus RowFileSystem::readDocument(const std::string& path, FileBytes& bytes)
{
    IoStatus read = files_.readDocument(path, bytes);
    if (read && path == originalPath_) {
        loadedStamp_ = bytes.stamp;
        loadedFile_ = bytes.opened;
    }
    return read;
}

IoStatus RowFileSystem::replaceFileWith(const std::string& path, const ContentWriter& writeContent)
{
    ReplaceGuard guard;
    if (path == originalPath_) {
        guard.unchangedSince = loadedStamp_;
        guard.ownerMayWrite = true;
        guard.asRead = loadedFile_.lock();
        guard.keepReplacedAt = backup_;
    } else {
        guard.throughLink = false;
        guard.accessOf = originalPath_;
    }
    return files_.replaceFileGuarded(path, writeContent, guard);
}
