#pragma once

#include "platform/file_system.h"
#include "platform/late_closer.h"

#include <memory>
#include <set>
#include <shared_mutex>
#include <string>

// The real file system: POSIX calls here, the wide Win32 API on Windows. POSIX saves go
// through a locked temporary beside the target and keep the replaced file's owner, mode,
// extended attributes and hard links.
class LocalFileSystem final : public FileSystem {
public:
    bool fileExists(const std::string& path) const override;
    bool folderExists(const std::string& path) const override;
    bool createFolder(const std::string& path) override;
    // Writes the copy whole under a temporary name first; it keeps the source's modification time.
    IoStatus copyFile(const std::string& source, const std::string& target, const StopCheck& stopped = {}) override;
    void resetAttributes(const std::string& path) override;
    void deleteFile(const std::string& path) override;
    IoStatus readFile(const std::string& path, std::string& bytes) override;
    IoStatus readDocument(const std::string& path, FileBytes& bytes) override;
    IoStatus replaceFileWith(const std::string& path, const ContentWriter& writeContent) override;
    std::vector<FolderEntry> listFolder(const std::string& folder) override;
    std::optional<FileStamp> stampOf(const std::string& path) const override;
#ifndef _WIN32
    IoStatus replaceFileGuarded(const std::string& path, const ContentWriter& writeContent,
                                const ReplaceGuard& guard) override;
    bool isLink(const std::string& path) const override;

private:
    // A killed run's temporaries are looked for once per folder, not once per file saved.
    void removeStaleTemporariesOnce(const std::string& folder);

    std::shared_mutex cleanedMutex_;  // every save looks; few write
    std::set<std::string> cleanedFolders_;
    // Closes the files reads left open and saves replaced; shared with the files still open.
    std::shared_ptr<LateCloser> closer_ = std::make_shared<LateCloser>();
#endif
};
