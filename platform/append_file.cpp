/*
 * Appends bytes to a file through a raw descriptor, with thin wrappers hiding the platform's
 * calls. The descriptor is -1 while nothing is open; open replaces whatever was open before, and
 * append needs a successful open first.
 */
#include "platform/append_file.h"

#include "platform/native_path.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

#ifdef _WIN32
// The C runtime appends under the descriptor's own lock, so appends from threads stay whole.
int OpenForAppending(const std::string& path)
{
    return _wopen(NativePathOf(path).c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}
long WriteSome(int descriptor, const char* bytes, std::size_t size)
{
    // The runtime's count is an unsigned int and its result an int, so one call is capped at 1
    // GiB; the loop in append writes the rest.
    return _write(descriptor, bytes, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
int CloseDescriptor(int descriptor) { return _close(descriptor); }
#else
int OpenForAppending(const std::string& path)
{
    return ::open(NativePathOf(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}
long WriteSome(int descriptor, const char* bytes, std::size_t size)
{
    return static_cast<long>(::write(descriptor, bytes, size));
}
int CloseDescriptor(int descriptor) { return ::close(descriptor); }
#endif

}  // namespace

IoStatus AppendFile::open(const std::string& path)
{
    // Releases the earlier descriptor, which would leak if it were simply overwritten.
    close();
    descriptor_ = OpenForAppending(path);
    if (descriptor_ < 0)
        return IoStatus::Failed(std::strerror(errno));
    return {};
}

IoStatus AppendFile::append(std::string_view bytes)
{
    if (descriptor_ < 0)
        return IoStatus::Failed(std::strerror(EBADF));
    while (!bytes.empty()) {
        const long written = WriteSome(descriptor_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A zero result sets no errno, so it is reported as a full disk instead of looping
        // forever.
        if (written <= 0)
            return IoStatus::Failed(std::strerror(written < 0 ? errno : ENOSPC));
        // A write may be partial: 4 of 10 bytes written leaves 6 for the next pass.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

void AppendFile::close()
{
    if (descriptor_ >= 0)
        CloseDescriptor(descriptor_);
    // Resetting makes a second close do nothing, rather than close a number the system may have
    // reused.
    descriptor_ = -1;
}
