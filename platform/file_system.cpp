#include "platform/file_system.h"

IoStatus FileSystem::readDocument(const std::string& path, FileBytes& bytes)
{
    auto text = std::make_shared<std::string>();
    IoStatus read = readFile(path, *text);
    bytes.size = text->size();
    // Shares ownership of the string while pointing at its characters, so the bytes outlive this
    // call without a copy.
    bytes.data = std::shared_ptr<const char[]>(text, text->data());
    bytes.stamp = stampOf(path);
    return read;
}

IoStatus FileSystem::replaceFileGuarded(const std::string& path, const ContentWriter& writeContent,
                                        const ReplaceGuard& guard)
{
    if (guard.unchangedSince && stampOf(path) != guard.unchangedSince)
        return IoStatus::Failed(kChangedOnDiskReason);
    // Without links of its own, a file system keeps the replaced file as a copy.
    if (!guard.keepReplacedAt.empty()) {
        if (IoStatus kept = copyFile(path, guard.keepReplacedAt); !kept)
            return kept;
        IoStatus replaced = replaceFileWith(path, writeContent);
        if (!replaced)
            deleteFile(guard.keepReplacedAt);
        return replaced;
    }
    return replaceFileWith(path, writeContent);
}

std::optional<FileStamp> FileSystem::stampOf(const std::string&) const { return std::nullopt; }

bool FileSystem::canLinkBackup(const std::string&, const std::string&) const { return false; }

bool FileSystem::isLink(const std::string&) const { return false; }
