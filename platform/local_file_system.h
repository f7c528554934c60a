#pragma once

#include "platform/file_system.h"
#include "platform/late_closer.h"

#ifndef _WIN32
#include "platform/folder_handles.h"
#include "platform/listed_folders.h"
#include "platform/save_steps.h"
#endif

#include <memory>
#include <set>
#include <shared_mutex>
#include <string>

#ifndef _WIN32
struct FilePlace;
struct ExistingFile;
#endif

// The real file system: POSIX calls here, the wide Win32 API on Windows. POSIX saves go
// through a locked temporary beside the target and keep the replaced file's owner, mode,
// extended attributes and hard links. Files are opened, written and renamed relative to
// their folder held open, and a folder this file system listed must still be that folder:
// a link swapped in after the listing never leads a read or a write out of the tree.
class LocalFileSystem final : public FileSystem {
public:
    bool fileExists(const std::string& path) const override;
    bool folderExists(const std::string& path) const override;
    bool createFolder(const std::string& path) override;
    // Writes the copy whole under a temporary name first; it keeps the source's modification time.
    IoStatus copyFile(const std::string& source, const std::string& target, const StopCheck& stopped = {},
                      const ByteSink& eachPiece = {}) override;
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
    bool canLinkBackup(const std::string& path, const std::string& backup) const override;
    std::shared_ptr<void> keepFoldersOpen() override { return folders_.hold(); }
    // Lets a test stop a save at any of its steps.
    void setSaveStepHook(SaveStepHook hook) { step_ = std::move(hook); }

private:
    // Opens the file at path for reading in its folder; refuses a link its folder's listing did not show.
    IoStatus openToRead(const std::string& path, int flags, FilePlace& place, int& descriptor, bool& throughLink) const;
    // Finds the folder and the file a save replaces, following a link at path when the guard says so.
    IoStatus findExisting(const std::string& path, const ReplaceGuard& guard, FilePlace& place,
                          ExistingFile& existing) const;
    // What killed runs left in a folder is looked for once per folder, not once per file saved.
    void cleanFolderOnce(const FilePlace& place);

    ListedFolders listed_;
    mutable FolderHandles folders_;  // reads keep what they open for the saves and reads after
    std::shared_mutex cleanedMutex_;  // every save looks; few write
    std::set<std::string> cleanedFolders_;
    // Closes the files reads left open and saves replaced; shared with the files still open.
    std::shared_ptr<LateCloser> closer_ = std::make_shared<LateCloser>();
    SaveStepHook step_;
#endif
};
