// The Windows side, through the wide Win32 calls so that every name a folder can hold is reached.
#ifdef _WIN32

#include "platform/local_file_system.h"
#include "platform/native_path.h"
#include "platform/temporary_name.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <random>

namespace {

// Paths past MAX_PATH need the extended form, which the system takes without normalising:
// it gets the full path, with its "/", "." and ".." resolved.
std::wstring Wide(const std::string& path)
{
    std::wstring wide = NativePathOf(path).native();
    // Below CreateDirectoryW's limit of 248, the lowest of the calls used, with room for a temporary name.
    constexpr std::size_t kLongPath = 200;
    // A path already in extended form is returned untouched, since a second prefix would name
    // nothing.
    if (wide.size() < kLongPath || wide.starts_with(LR"(\\?\)"))
        return wide;
    // With no buffer the call returns the room needed, terminating null included; the second call
    // returns the length without it. For C:\a that is 5, then 4.
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return wide;
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    // A result that fills or exceeds the buffer means the full path grew between the two calls,
    // for instance through a changed current directory; the path is then used as it came.
    if (written == 0 || written >= length)
        return wide;
    full.resize(written);
    // A network path has its own prefix, which takes the place of the two leading backslashes:
    // \\server\share\f becomes \\?\UNC\server\share\f.
    if (full.starts_with(LR"(\\)"))
        return LR"(\\?\UNC\)" + full.substr(2);
    return LR"(\\?\)" + full;
}

std::string SystemMessage(DWORD code)
{
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast of a pointer
    // to a pointer; LocalFree releases it. Inserts such as %1 stay as they are, because no
    // arguments are passed for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text, length);
    LocalFree(text);
    // System messages end in a full stop and a line break, which would sit badly inside a longer
    // message.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ' ||
                                message.back() == L'.'))
        message.pop_back();
    // A code without a text leaves length at 0 and so an empty message; the number is then
    // reported instead.
    if (message.empty())
        return "system error " + std::to_string(code);
    return ProgramTextOf(message);
}

// Call this straight after the call that failed: the thread's last error is overwritten by later
// system calls.
IoStatus LastFailure() { return IoStatus::Failed(SystemMessage(GetLastError())); }

// Owns one file handle and closes it once. It can be neither copied nor moved; functions return it
// by value only because the returned temporary is built directly in the caller's variable.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { close(); }

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // False only when CloseHandle itself fails, with the reason still in the last error. The
    // handle is then marked invalid, so a second close or the destructor does nothing.
    bool close()
    {
        const bool closed = !valid() || CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

DWORD AttributesOf(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

// Through a link, the file it points to is replaced and the link stays a link.
std::wstring ReplacedPath(const std::wstring& path)
{
    const DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return path;
    // Opened without FILE_FLAG_OPEN_REPARSE_POINT, so the system follows the link; no access
    // rights are needed to ask for the name. A link whose target cannot be opened yields the
    // link's own path.
    Handle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return path;
    std::wstring target(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file.get(), target.data(), static_cast<DWORD>(target.size()), 0);
    // When the buffer is too small, the result is the size needed and not the length written, so
    // the call is repeated once with enough room.
    if (length >= target.size()) {
        target.resize(length + 1);
        length = GetFinalPathNameByHandleW(file.get(), target.data(), static_cast<DWORD>(target.size()), 0);
    }
    if (length == 0 || length >= target.size())
        return path;
    target.resize(length);
    return target;
}

// A name beside target that only this program gives (see temporary_name.h).
std::wstring TemporaryPathBeside(const std::wstring& target, std::random_device& random)
{
    const std::size_t separator = target.find_last_of(L"\\/:");
    const std::wstring folder = separator == std::wstring::npos ? std::wstring() : target.substr(0, separator + 1);
    const unsigned long long seed = (static_cast<unsigned long long>(random()) << 32) ^ random();
    return folder + Wide(TemporaryName(seed));
}

// Created exclusively beside target, so that no other file is ever written through.
Handle NewTemporaryBeside(const std::wstring& target, DWORD attributes, std::wstring& temporary)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryPathBeside(target, random);
        HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return Handle(file);
    }
    return Handle(INVALID_HANDLE_VALUE);
}

// A temporary written for a save or copy is removed on every way out but its rename,
// a content writer that throws (a stop, a failed walk) included.
class TemporaryUntilMoved {
public:
    TemporaryUntilMoved(const std::wstring& path, Handle* file) : path_(path), file_(file) {}
    TemporaryUntilMoved(const TemporaryUntilMoved&) = delete;
    TemporaryUntilMoved& operator=(const TemporaryUntilMoved&) = delete;
    ~TemporaryUntilMoved()
    {
        if (moved_)
            return;
        if (file_ != nullptr)
            file_->close();  // an open file cannot be deleted
        DeleteFileW(path_.c_str());
    }
    void moved() { moved_ = true; }

private:
    const std::wstring& path_;
    Handle* file_;
    bool moved_ = false;
};

IoStatus WriteAll(HANDLE file, const ContentWriter& writeContent)
{
    DWORD writeError = ERROR_SUCCESS;
    const IoStatus made = writeContent([&](std::string_view piece) {
        while (writeError == ERROR_SUCCESS && !piece.empty()) {
            const DWORD step = static_cast<DWORD>(std::min<std::size_t>(piece.size(), 1u << 30));
            DWORD written = 0;
            if (!WriteFile(file, piece.data(), step, &written, nullptr))
                writeError = GetLastError();
            piece.remove_prefix(written);
        }
    });
    if (writeError != ERROR_SUCCESS)
        return IoStatus::Failed(SystemMessage(writeError));
    return made;
}

// ReplaceFileW keeps the original's attributes, security and identity; it refuses a read-only
// target, which a save makes writable, as the POSIX side does.
bool MoveOver(const std::wstring& temporary, const std::wstring& target, DWORD targetAttributes)
{
    // ReplaceFileW needs an existing target, so a new file is simply renamed into place.
    if (targetAttributes == INVALID_FILE_ATTRIBUTES)
        return MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (targetAttributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(target.c_str(), targetAttributes & ~FILE_ATTRIBUTE_READONLY);
    if (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return true;
    // Kept because the fallback below overwrites the last error, and the caller reports the first
    // failure through it.
    const DWORD replaceError = GetLastError();
    // A file system without ReplaceFile's features still renames.
    if (MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    // Nothing was replaced, so the target gets back the read-only mark removed above.
    if (targetAttributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(target.c_str(), targetAttributes);
    SetLastError(replaceError);
    return false;
}

// The colon counts because "C:" means the current folder of that drive; a backslash after it would
// turn it into the root.
bool EndsWithSeparator(const std::wstring& path)
{
    return !path.empty() && (path.back() == L'\\' || path.back() == L'/' || path.back() == L':');
}

}  // namespace

bool LocalFileSystem::fileExists(const std::string& path) const
{
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : AttributesOf(Wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool LocalFileSystem::folderExists(const std::string& path) const
{
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : AttributesOf(Wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool LocalFileSystem::createFolder(const std::string& path)
{
    // Creates the last folder of the path only. False also when the folder already exists or its
    // parent is missing.
    return !path.empty() && CreateDirectoryW(Wide(path).c_str(), nullptr) != 0;
}

IoStatus LocalFileSystem::copyFile(const std::string& source, const std::string& target, const StopCheck& stopped,
                                   const ByteSink& eachPiece)
{
    // Asked between the pieces of the copy; a cancelled copy removes what it wrote.
    const LPPROGRESS_ROUTINE progress = [](LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD,
                                           HANDLE, HANDLE, LPVOID data) -> DWORD {
        const StopCheck& check = *static_cast<const StopCheck*>(data);
        return check && check() ? PROGRESS_CANCEL : PROGRESS_CONTINUE;
    };
    // Copied beside the target and renamed once whole, after a last look at the stop, so
    // a copy waits for a held run as a save does, and a stopped one leaves nothing.
    const std::wstring wideTarget = Wide(target);
    std::random_device random;
    const std::wstring temporary = TemporaryPathBeside(wideTarget, random);
    TemporaryUntilMoved cleanUp(temporary, nullptr);
    if (!CopyFileExW(Wide(source).c_str(), temporary.c_str(), progress, const_cast<StopCheck*>(&stopped), nullptr,
                     COPY_FILE_FAIL_IF_EXISTS)) {
        const IoStatus failure = LastFailure();
        return stopped && stopped() ? IoStatus::Failed(kCopyStoppedReason) : failure;
    }
    // The system copies without handing the bytes out: they are read back from the copy.
    if (eachPiece) {
        Handle copy(CreateFileW(temporary.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!copy.valid())
            return LastFailure();
        std::vector<char> chunk(1 << 16);
        for (DWORD got = 0;;) {
            if (!ReadFile(copy.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr))
                return LastFailure();
            if (got == 0)
                break;
            eachPiece({chunk.data(), got});
            if (stopped && stopped())
                return IoStatus::Failed(kCopyStoppedReason);
        }
    }
    if (stopped && stopped())
        return IoStatus::Failed(kCopyStoppedReason);
    if (!MoveFileExW(temporary.c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING))
        return LastFailure();
    cleanUp.moved();
    return {};
}

void LocalFileSystem::resetAttributes(const std::string& path)
{
    // Clears the read-only mark alone and keeps the other attributes; a missing file is passed
    // over.
    const std::wstring wide = Wide(path);
    const DWORD attributes = AttributesOf(wide);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

void LocalFileSystem::deleteFile(const std::string& path) { DeleteFileW(Wide(path).c_str()); }

IoStatus LocalFileSystem::readFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    Handle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid())
        return LastFailure();
    LARGE_INTEGER size{};
    // The size only saves reallocations; the loop below decides how much is read.
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0)
        bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    // Read to the end, which also takes in a file that grows meanwhile.
    char chunk[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr))
            return LastFailure();
        // A successful read of no bytes marks the end of the file.
        if (got == 0)
            return {};
        bytes.append(chunk, got);
    }
}

IoStatus LocalFileSystem::readDocument(const std::string& path, FileBytes& bytes)
{
    return FileSystem::readDocument(path, bytes);
}

IoStatus LocalFileSystem::replaceFileWith(const std::string& path, const ContentWriter& writeContent)
{
    const std::wstring target = ReplacedPath(Wide(path));
    const DWORD targetAttributes = AttributesOf(target);
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (targetAttributes != INVALID_FILE_ATTRIBUTES)
        attributes = targetAttributes & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    std::wstring temporary;
    Handle file = NewTemporaryBeside(target, attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes, temporary);
    if (!file.valid())
        return LastFailure();
    TemporaryUntilMoved cleanUp(temporary, &file);
    IoStatus written = WriteAll(file.get(), writeContent);
    if (!file.close() && written)
        written = LastFailure();
    if (written && !MoveOver(temporary, target, targetAttributes))
        written = LastFailure();
    if (written)
        cleanUp.moved();
    return written;
}

std::optional<FileStamp> LocalFileSystem::stampOf(const std::string& path) const
{
    // Opened for no access, through links, sharing everything: only the file's identity,
    // size and time are read.
    Handle file(CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.valid() || !GetFileInformationByHandle(file.get(), &info))
        return std::nullopt;
    // Joins the two 32-bit halves; high 1 and low 2 give 4294967298. Widening comes before the
    // shift, which would otherwise push the high half out.
    const auto joined = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
    FileStamp stamp;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = joined(info.nFileIndexHigh, info.nFileIndexLow);
    stamp.size = joined(info.nFileSizeHigh, info.nFileSizeLow);
    // Counted in 100 ns steps.
    stamp.modifiedNanoseconds =
        static_cast<std::int64_t>(joined(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)) * 100;
    return stamp;
}

std::vector<FolderEntry> LocalFileSystem::listFolder(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    std::wstring pattern = Wide(folder);
    if (!EndsWithSeparator(pattern))
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        FolderEntry entry;
        entry.name = ProgramTextOf(name);
        entry.isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // Symbolic links and junctions; other reparse points (cloud files, dedup) are plain entries.
        entry.isLink = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
                       (found.dwReserved0 == IO_REPARSE_TAG_SYMLINK || found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
        entry.isHidden = (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        entries.push_back(std::move(entry));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

#endif
