#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The outcome of a file operation that can fail, with the system's reason.
struct IoStatus {
    bool ok = true;
    std::string reason;
    bool stopped = false;  // a stop asked for, not a fault, ended the work

    static IoStatus Failed(std::string why) { return {false, std::move(why), false}; }
    static IoStatus Stopped() { return {false, "stopped", true}; }
    explicit operator bool() const { return ok; }
};

// Takes the pieces of a file's new content in order.
using ByteSink = std::function<void(std::string_view piece)>;
// Produces a file's new content into the sink it is given. A failed answer (the content
// could not be made, or a stop came first) drops what was written and is the save's answer.
using ContentWriter = std::function<IoStatus(const ByteSink& sink)>;

// Which file a path named and how it looked: a save compares it to catch a file
// that was changed or replaced since it was read.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// The reason a guarded save gives for a file changed on disk since it was read.
inline constexpr const char* kChangedOnDiskReason = "the file was changed on disk after it was read";
// The reason a copy gives when a stop ended it.
inline constexpr const char* kCopyStoppedReason = "the copy was stopped";
// The reason a read, a copy or a listing gives for a path that is no regular file (a pipe,
// a device, a folder), and one for a path where nothing is.
inline constexpr const char* kNotRegularFileReason = "not a regular file";
inline constexpr const char* kNoSuchFileReason = "no such file";
// The reason a read gives for a file that changed while it was read.
inline constexpr const char* kChangedWhileReadReason = "the file changed while it was read";
// The reason a read or save gives when a symbolic link now stands where the folder's
// listing (or the read) found none, on the file's name or on one of its folders.
inline constexpr const char* kThroughLinkReason = "the path now leads through a symbolic link";
// The reason a read or save gives when a folder on the path is no longer the one listed.
inline constexpr const char* kFolderReplacedReason = "its folder was replaced after it was listed";
// The reason a save gives for a file the user may neither write nor make writable.
inline constexpr const char* kMayNotWriteReason = "you may not write this file";

// A file a read left open, so that a save of the same file works on the very file read
// without opening it again. Only the file system that read it knows what it holds.
class OpenedFile {
public:
    virtual ~OpenedFile() = default;
};

// A whole file's bytes, kept in whatever memory suits its size (a big file's are its
// own pages, mapped).
struct FileBytes {
    std::shared_ptr<const char[]> data;
    std::size_t size = 0;
    std::optional<FileStamp> stamp = std::nullopt;  // the file as it was read, when the file system knows it
    std::optional<unsigned> permissions = std::nullopt;  // its permission bits as read, likewise
    // Set when the file shrank under its mapping: the bytes past its new end read as zeros.
    std::shared_ptr<const std::atomic<bool>> cutShort = nullptr;
    // Set for a mapping: lets the pages of a part of data go from the process's memory;
    // they are read from the file again if touched, so a big file need not stay resident.
    void (*forgetPages)(const char* begin, std::size_t size) = nullptr;
    // The file as read, still open where the file system keeps it so; for the row that read
    // it only (a copy kept longer would keep the file open).
    std::shared_ptr<OpenedFile> opened = nullptr;
    std::string_view view() const { return {data.get(), size}; }
    bool wasCutShort() const { return cutShort && cutShort->load(); }
};

// What a replace checks and how it treats a symbolic link at the path.
struct ReplaceGuard {
    std::optional<FileStamp> unchangedSince;  // refuse when the file is no longer this one
    // true (an original): a symbolic link is followed and every hard link sees the new content;
    // false (a result, a preview): whatever is at the path is replaced by a new file.
    bool throughLink = true;
    std::string accessOf;  // when set, the file written grants no more access than this one
    bool ownerMayWrite = false;  // a read-only file is left writable by its owner once saved
    std::shared_ptr<OpenedFile> asRead;  // the file at the path as read (FileBytes::opened), if known
    // When set, the file replaced is kept at this path, as a backup: linked there just before
    // the rename where the file system can (FileSystem::canLinkBackup), else copied before
    // it is touched. A save that fails leaves no backup; one that cannot keep it fails.
    std::string keepReplacedAt;
};

struct FolderEntry {
    std::string name;
    bool isFolder = false;
    bool isLink = false;  // the entry itself is a symbolic link
    bool isOther = false;  // neither a file nor a folder, itself or where its link leads (a pipe, a device)
    bool isHidden = false;  // the system's hidden mark (Windows); a leading dot is told by the name
};

// Answers whether long work should end early.
using StopCheck = std::function<bool()>;

// Every file-system call the engine makes, so that tests can make any of them fail.
// Paths are native strings (UTF-8 on Linux).
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual bool fileExists(const std::string& path) const = 0;
    virtual bool folderExists(const std::string& path) const = 0;
    // Makes one folder level; its parent must exist.
    virtual bool createFolder(const std::string& path) = 0;
    // Copies, replacing any file at target. A stop (asked now and then) ends a long copy
    // early as a failure, and no part of the copy is left at target. eachPiece, when given,
    // is handed the bytes copied, in order, so that a caller can hash them without reading
    // the file again.
    virtual IoStatus copyFile(const std::string& source, const std::string& target, const StopCheck& stopped = {},
                              const ByteSink& eachPiece = {}) = 0;
    // Whether a save of path may keep the file it replaces at backup by a hard link (see
    // ReplaceGuard::keepReplacedAt) instead of a copy made beforehand: a plain file of one
    // name on the device of backup's folder, which the process may write. By default not.
    virtual bool canLinkBackup(const std::string& path, const std::string& backup) const;
    // Lets the owner write the file again (clears read-only) before it is saved, where a
    // save needs that; failures are ignored. A save that keeps the mode does nothing here
    // and clears read-only only once the save succeeded (ReplaceGuard::ownerMayWrite).
    virtual void resetAttributes(const std::string& path) = 0;
    // Failures are ignored.
    virtual void deleteFile(const std::string& path) = 0;
    virtual IoStatus readFile(const std::string& path, std::string& bytes) = 0;
    // The same for a document, which may be large: by default through readFile.
    virtual IoStatus readDocument(const std::string& path, FileBytes& bytes);
    // Replaces the file's content as a whole: the old content stays if anything fails.
    virtual IoStatus replaceFileWith(const std::string& path, const ContentWriter& writeContent) = 0;
    // The same with the guard's checks; by default the stamp is compared before replaceFileWith.
    virtual IoStatus replaceFileGuarded(const std::string& path, const ContentWriter& writeContent,
                                        const ReplaceGuard& guard);
    // The stamp of the file at path now; none when it is missing or the file system keeps none.
    virtual std::optional<FileStamp> stampOf(const std::string& path) const;
    // Whether the path itself is a symbolic link (dangling or not).
    virtual bool isLink(const std::string& path) const;
    IoStatus replaceFile(const std::string& path, std::string_view bytes)
    {
        return replaceFileWith(path, [bytes](const ByteSink& sink) {
            sink(bytes);
            return IoStatus{};
        });
    }
    // The entries of a folder in the order the system gives, without "." and "..";
    // a folder that cannot be read has none.
    virtual std::vector<FolderEntry> listFolder(const std::string& folder) = 0;
    // While the answer lives, a folder opened for a file's read or save stays open for the
    // other files in it (a run holds it): each folder is opened once rather than per file.
    virtual std::shared_ptr<void> keepFoldersOpen() { return nullptr; }
};
