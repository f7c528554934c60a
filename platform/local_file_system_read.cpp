// The POSIX side's reads; Windows has local_file_system_windows.cpp.
#ifndef _WIN32

#include "platform/local_file_system.h"

#include "platform/mapped_file.h"
#include "platform/posix_descriptor.h"
#include "platform/posix_file_place.h"
#include "platform/posix_io.h"
#include "platform/posix_metadata.h"
#include "platform/posix_opened_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/sysinfo.h>
#endif

#include <cstring>
#include <memory>
#include <new>

namespace {

// Smaller files are read: a mapping costs more than the copy.
constexpr off_t kMapFromBytes = 1 << 20;

// Memory for a whole file's bytes. A big block asks for huge pages, which spares most
// of the page faults of reading a big file into fresh memory.
std::shared_ptr<char[]> AllocateBytes(std::size_t size)
{
#ifdef __linux__
    constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;
    if (size >= kHugePageBytes) {
        void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        madvise(memory, size, MADV_HUGEPAGE);
        return std::shared_ptr<char[]>(static_cast<char*>(memory), [size](char* block) { munmap(block, size); });
    }
#endif
    return std::shared_ptr<char[]>(new char[size]);
}

// Reads the whole open file, whose size was size when the read began.
IoStatus ReadWhole(int file, off_t size, std::shared_ptr<char[]>& text, std::size_t& got)
{
    // One byte more than the size shows a file that grows; the memory is not cleared before the read fills it.
    std::size_t capacity = static_cast<std::size_t>(size) + 1;
    text = AllocateBytes(capacity);
    got = 0;
    for (;;) {
        if (got == capacity) {
            std::shared_ptr<char[]> larger = AllocateBytes(capacity * 2);
            std::memcpy(larger.get(), text.get(), got);
            text = std::move(larger);
            capacity *= 2;
        }
        const ssize_t step = ReadSome(file, text.get() + got, capacity - got);
        if (step < 0)
            return IoStatus::Failed(ErrnoText());
        if (step == 0)
            return {};
        got += static_cast<std::size_t>(step);
        // All the bytes the file had and room left over: its end, without a read spent to
        // learn it.
        if (got == static_cast<std::size_t>(size) && got < capacity)
            return {};
    }
}

}  // namespace

IoStatus LocalFileSystem::openToRead(const std::string& path, int flags, FilePlace& place, int& descriptor,
                                     bool& throughLink) const
{
    if (IoStatus opened = OpenPlaceOf(path, listed_, place, &folders_); !opened)
        return opened;
    // Opened without following a link first: a descriptor of the file the name itself
    // names is kept for the save.
    descriptor = openat(place.folder(), place.name.c_str(), flags | O_NOFOLLOW);
    throughLink = descriptor < 0 && errno == ELOOP;
    if (throughLink) {
        if (place.listed && !listed_.wasLink(place.folderPath, place.name))
            return IoStatus::Failed(kThroughLinkReason);
        descriptor = openat(place.folder(), place.name.c_str(), flags);
    }
    if (descriptor < 0)
        return IoStatus::Failed(ErrnoText());
    return {};
}

IoStatus LocalFileSystem::readDocument(const std::string& path, FileBytes& bytes)
{
    FilePlace place;
    int descriptor = -1;
    bool throughLink = false;
    // Not blocking: a pipe or a device at the path fails as not a regular file.
    if (IoStatus opened = openToRead(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, place, descriptor, throughLink); !opened)
        return opened;
    Descriptor file(descriptor);
    const auto keepOpen = [&] {
        if (!throughLink)
            bytes.opened = std::make_shared<PosixOpenedFile>(file.release(), std::move(place), closer_);
    };
    struct stat before {};
    if (fstat(file.get(), &before) != 0)
        return IoStatus::Failed(ErrnoText());
    if (!S_ISREG(before.st_mode))
        return IoStatus::Failed(kNotRegularFileReason);
    bytes.stamp = StampOf(before);
    bytes.permissions = before.st_mode & 07777;
    // A big file is mapped: its pages are the page cache's, not fresh memory, and a file
    // larger than the memory left can still be edited.
    if (before.st_size >= kMapFromBytes) {
        if (std::optional<MappedBytes> mapped = MapWholeFile(file.get(), static_cast<std::size_t>(before.st_size))) {
            bytes.data = std::move(mapped->data);
            bytes.size = static_cast<std::size_t>(before.st_size);
            bytes.cutShort = std::move(mapped->cutShort);
            bytes.forgetPages = mapped->forgetPages;
            keepOpen();
            return {};
        }
    }
#ifdef __linux__
    // Memory the system cannot give at all fails the file at once instead of waking the OOM
    // killer. Only a file too big to map can be that big; small files skip the call.
    if (struct sysinfo memory {}; before.st_size >= kMapFromBytes && sysinfo(&memory) == 0 &&
        static_cast<unsigned long long>(before.st_size) / memory.mem_unit > memory.totalram + memory.totalswap)
        return IoStatus::Failed(std::strerror(ENOMEM));
#endif
    std::shared_ptr<char[]> text;
    std::size_t got = 0;
    if (IoStatus read = ReadWhole(file.get(), before.st_size, text, got); !read)
        return read;
    // A file that shrank shows here. One that grew, or changed in place, no longer has the
    // stamp taken before the read, and a save compares that stamp with the file's own.
    if (got != static_cast<std::size_t>(before.st_size))
        return IoStatus::Failed(kChangedWhileReadReason);
    bytes.size = got;
    bytes.data = std::move(text);
    keepOpen();
    return {};
}

IoStatus LocalFileSystem::readFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    FilePlace place;
    int descriptor = -1;
    bool throughLink = false;
    // A pipe given as the path (a shell's <(...)) is read as it comes.
    if (IoStatus opened = openToRead(path, O_RDONLY | O_CLOEXEC, place, descriptor, throughLink); !opened)
        return opened;
    Descriptor file(descriptor);
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ReadSome(file.get(), chunk, sizeof chunk);
        if (got < 0)
            return IoStatus::Failed(ErrnoText());
        if (got == 0)
            return {};
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

#endif
