#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The outcome of a file operation that can fail, with the system's reason.
struct IoStatus {
    bool ok = true;
    std::string reason;

    static IoStatus Failed(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

// Takes the pieces of a file's new content in order.
using ByteSink = std::function<void(std::string_view piece)>;
// Produces a file's new content into the sink it is given.
using ContentWriter = std::function<void(const ByteSink& sink)>;

// A whole file's bytes, kept in whatever memory suits its size.
struct FileBytes {
    std::shared_ptr<const char[]> data;
    std::size_t size = 0;
    std::string_view view() const { return {data.get(), size}; }
};

struct FolderEntry {
    std::string name;
    bool isFolder = false;
    bool isLink = false;  // the entry itself is a symbolic link
};

// Every file-system call the engine makes, so that tests can make any of them fail.
// Paths are native strings (UTF-8 on Linux).
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual bool fileExists(const std::string& path) const = 0;
    virtual bool folderExists(const std::string& path) const = 0;
    // Makes one folder level; its parent must exist.
    virtual bool createFolder(const std::string& path) = 0;
    // Copies, replacing any file at target.
    virtual IoStatus copyFile(const std::string& source, const std::string& target) = 0;
    // Lets the owner write the file again (clears read-only); failures are ignored.
    virtual void resetAttributes(const std::string& path) = 0;
    // Failures are ignored.
    virtual void deleteFile(const std::string& path) = 0;
    virtual IoStatus readFile(const std::string& path, std::string& bytes) = 0;
    // The same for a document, which may be large: by default through readFile.
    virtual IoStatus readDocument(const std::string& path, FileBytes& bytes);
    // Replaces the file's content as a whole: the old content stays if anything fails.
    virtual IoStatus replaceFileWith(const std::string& path, const ContentWriter& writeContent) = 0;
    IoStatus replaceFile(const std::string& path, std::string_view bytes)
    {
        return replaceFileWith(path, [bytes](const ByteSink& sink) { sink(bytes); });
    }
    // The entries of a folder in the order the system gives, without "." and "..";
    // a folder that cannot be read has none.
    virtual std::vector<FolderEntry> listFolder(const std::string& folder) = 0;
};
