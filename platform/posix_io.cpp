#ifndef _WIN32

#include "platform/posix_io.h"

#include "platform/posix_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr std::size_t kCopyChunkBytes = 1 << 16;

}  // namespace

ssize_t ReadSome(int descriptor, char* into, std::size_t size)
{
    for (;;) {
        const ssize_t got = read(descriptor, into, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

IoStatus WriteAll(int descriptor, std::string_view bytes, off_t offset)
{
    while (!bytes.empty()) {
        const ssize_t written = pwrite(descriptor, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return IoStatus::Failed(ErrnoText());
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return {};
}

IoStatus WriteContent(int descriptor, const ContentWriter& writeContent, off_t& size, off_t offset)
{
    IoStatus status;
    size = 0;
    const IoStatus made = writeContent([&](std::string_view piece) {
        if (!status)
            return;
        status = WriteAll(descriptor, piece, offset + size);
        size += static_cast<off_t>(piece.size());
    });
    return status ? made : status;
}

IoStatus CopyBytes(int from, off_t fromOffset, int to, off_t toOffset, off_t count, off_t& copied,
                   const StopCheck& stopped, const ByteSink& eachPiece)
{
    // Not zeroed: the backup of a small file would pay for a whole chunk of zeros.
    auto chunk = std::make_unique_for_overwrite<char[]>(kCopyChunkBytes);
    copied = 0;
    for (;;) {
        std::size_t want = kCopyChunkBytes;
        if (count >= 0 && static_cast<off_t>(want) > count - copied)
            want = static_cast<std::size_t>(count - copied);
        if (want == 0)
            return {};
        const ssize_t got = pread(from, chunk.get(), want, fromOffset + copied);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return IoStatus::Failed(ErrnoText());
        if (got == 0)
            return {};
        if (IoStatus written = WriteAll(to, {chunk.get(), static_cast<std::size_t>(got)}, toOffset + copied);
            !written)
            return written;
        if (eachPiece)
            eachPiece({chunk.get(), static_cast<std::size_t>(got)});
        copied += got;
        if (stopped && stopped())
            return IoStatus::Failed(kCopyStoppedReason);
    }
}

IoStatus Sync(int descriptor)
{
    if (fsync(descriptor) != 0 && errno != EINVAL)
        return IoStatus::Failed(ErrnoText());
    return {};
}

IoStatus Reserve(int descriptor, off_t size)
{
#ifdef __linux__
    if (size > 0 && fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return IoStatus::Failed(ErrnoText());
#else
    (void)descriptor, (void)size;
#endif
    return {};
}

#endif
