#include "platform/piece_reader.h"

#include "platform/native_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

#ifdef _WIN32
using FileInfo = struct _stat64;
int OpenForReading(const std::string& path)
{
    return _wopen(NativePathOf(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
int InfoOf(int descriptor, FileInfo& info) { return _fstat64(descriptor, &info); }
bool IsRegular(const FileInfo& info) { return (info.st_mode & _S_IFMT) == _S_IFREG; }
long ReadSome(int descriptor, char* into, std::size_t size)
{
    return _read(descriptor, into, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
int CloseDescriptor(int descriptor) { return _close(descriptor); }
#else
using FileInfo = struct stat;
// Without waiting: opening a FIFO for reading would block until a writer came.
int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
int InfoOf(int descriptor, FileInfo& info) { return ::fstat(descriptor, &info); }
bool IsRegular(const FileInfo& info) { return S_ISREG(info.st_mode); }
long ReadSome(int descriptor, char* into, std::size_t size) { return static_cast<long>(::read(descriptor, into, size)); }
int CloseDescriptor(int descriptor) { return ::close(descriptor); }
#endif

class OpenDescriptor {
public:
    explicit OpenDescriptor(int descriptor) : descriptor_(descriptor) {}
    OpenDescriptor(const OpenDescriptor&) = delete;
    OpenDescriptor& operator=(const OpenDescriptor&) = delete;
    ~OpenDescriptor()
    {
        if (descriptor_ >= 0)
            CloseDescriptor(descriptor_);
    }
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

IoStatus HandOn(std::string_view bytes, const PieceLimits& limits, const ByteSink& sink)
{
    const std::size_t step = std::max<std::size_t>(limits.pieceBytes, 1);
    for (std::size_t at = 0; at < bytes.size(); at += step)
        sink(bytes.substr(at, step));
    return {};
}

}  // namespace

IoStatus LocalPieceReader::read(const std::string& path, const PieceLimits& limits, const ByteSink& sink)
{
    const OpenDescriptor file(OpenForReading(path));
    if (file.get() < 0)
        return IoStatus::Failed(std::strerror(errno));
    FileInfo info{};
    if (InfoOf(file.get(), info) != 0)
        return IoStatus::Failed(std::strerror(errno));
    if (!IsRegular(info))
        return IoStatus::Failed(kNotRegularFileReason);
    if (static_cast<std::uint64_t>(info.st_size) > limits.maxFileBytes)
        return IoStatus::Failed(kFileTooLargeReason);
    const std::size_t pieceBytes = std::max<std::size_t>(limits.pieceBytes, 1);
    const auto piece = std::make_unique_for_overwrite<char[]>(pieceBytes);
    std::uint64_t total = 0;
    for (;;) {
        const long got = ReadSome(file.get(), piece.get(), pieceBytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return IoStatus::Failed(std::strerror(errno));
        if (got == 0)
            return {};
        total += static_cast<std::uint64_t>(got);
        // A file that grows while it is read is held to the same limit.
        if (total > limits.maxFileBytes)
            return IoStatus::Failed(kFileTooLargeReason);
        sink(std::string_view(piece.get(), static_cast<std::size_t>(got)));
    }
}

IoStatus FileSystemPieceReader::read(const std::string& path, const PieceLimits& limits, const ByteSink& sink)
{
    std::string bytes;
    if (IoStatus read = files_.readFile(path, bytes); !read)
        return read;
    if (bytes.size() > limits.maxFileBytes)
        return IoStatus::Failed(kFileTooLargeReason);
    return HandOn(bytes, limits, sink);
}
