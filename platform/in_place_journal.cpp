#ifndef _WIN32

#include "platform/in_place_journal.h"

#include "platform/posix_descriptor.h"
#include "platform/posix_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr char kMagic[16] = "quenbrook-jrnl1";
constexpr std::size_t kCompareChunk = 1 << 16;

struct Header {
    char magic[16] = {};
    std::uint32_t complete = 0;  // set once both contents are written
    std::uint32_t modeBefore = 0;
    std::uint32_t modeAfter = 0;
    std::uint32_t nameLength = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t newSize = 0;
    std::int64_t oldSize = 0;
    std::int64_t accessed[2] = {};
    std::int64_t modified[2] = {};
    char name[256] = {};
};
static_assert(sizeof(Header) <= kJournalHeaderBytes);

IoStatus WriteHeader(int journal, const Header& header)
{
    return WriteAll(journal, {reinterpret_cast<const char*>(&header), sizeof header}, 0);
}

// What the file holds, told from the journal's two contents.
enum class Shape { New, Old, Torn, Foreign };

// A kill cut short either the rewrite or an earlier clean-up's putting back: either way
// every byte is the new content's or the old one's at its offset, and the length lies
// between theirs. Anything else was written by someone else.
Shape ShapeOf(int file, off_t size, int journal, const JournalLayout& layout)
{
    if (size < std::min(layout.newSize, layout.oldSize) || size > std::max(layout.newSize, layout.oldSize))
        return Shape::Foreign;
    auto now = std::make_unique_for_overwrite<char[]>(kCompareChunk);
    auto fresh = std::make_unique_for_overwrite<char[]>(kCompareChunk);
    auto old = std::make_unique_for_overwrite<char[]>(kCompareChunk);
    bool isNew = size == layout.newSize, isOld = size == layout.oldSize;
    for (off_t at = 0; at < size; at += kCompareChunk) {
        const off_t want = std::min<off_t>(kCompareChunk, size - at);
        const off_t newWant = std::clamp<off_t>(layout.newSize - at, 0, want);
        const off_t oldWant = std::clamp<off_t>(layout.oldSize - at, 0, want);
        if (pread(file, now.get(), want, at) != want ||
            pread(journal, fresh.get(), newWant, layout.newAt() + at) != newWant ||
            pread(journal, old.get(), oldWant, layout.oldAt() + at) != oldWant)
            return Shape::Foreign;
        for (off_t i = 0; i < want; ++i) {
            const bool asNew = i < newWant && now[i] == fresh[i];
            const bool asOld = i < oldWant && now[i] == old[i];
            if (!asNew && !asOld)
                return Shape::Foreign;
            isNew = isNew && asNew;
            isOld = isOld && asOld;
        }
    }
    return isNew ? Shape::New : isOld ? Shape::Old : Shape::Torn;
}

bool PutOldBack(int folder, const Header& header, int journal, const JournalLayout& layout)
{
    Descriptor file(openat(folder, header.name, O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!file.valid() || fstat(file.get(), &info) != 0 || info.st_ino != header.inode ||
        info.st_dev != header.device)
        return false;
    off_t copied = 0;
    const timespec times[2] = {{header.accessed[0], header.accessed[1]}, {header.modified[0], header.modified[1]}};
    return CopyBytes(journal, layout.oldAt(), file.get(), 0, layout.oldSize, copied) &&
           copied == layout.oldSize && ftruncate(file.get(), layout.oldSize) == 0 &&
           futimens(file.get(), times) == 0 && Sync(file.get());
}

}  // namespace

IoStatus WriteJournal(int journal, int original, const struct stat& originalInfo, const std::string& name,
                      mode_t modeAfter, const ContentWriter& writeContent, JournalLayout& layout,
                      const SaveStepHook& step)
{
    Header header;
    if (name.size() >= sizeof header.name)
        return IoStatus::Failed(std::strerror(ENAMETOOLONG));
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.modeBefore = originalInfo.st_mode & 07777;
    header.modeAfter = modeAfter;
    header.nameLength = static_cast<std::uint32_t>(name.size());
    std::memcpy(header.name, name.data(), name.size());
    header.device = originalInfo.st_dev;
    header.inode = originalInfo.st_ino;
    header.accessed[0] = originalInfo.st_atim.tv_sec, header.accessed[1] = originalInfo.st_atim.tv_nsec;
    header.modified[0] = originalInfo.st_mtim.tv_sec, header.modified[1] = originalInfo.st_mtim.tv_nsec;
    // The mark first: a kill before the journal is complete leaves a file a clean-up knows
    // for this program's, which says the original was not touched yet.
    if (IoStatus written = WriteHeader(journal, header); !written)
        return written;
    if (IoStatus written = WriteContent(journal, writeContent, layout.newSize, layout.newAt()); !written)
        return written;
    if (IoStatus copied = CopyBytes(original, 0, journal, layout.oldAt(), -1, layout.oldSize); !copied)
        return copied;
    header.newSize = layout.newSize;
    header.oldSize = layout.oldSize;
    header.complete = 1;
    if (IoStatus written = WriteHeader(journal, header); !written)
        return written;
    if (step)
        step(SaveStep::JournalWritten);
    return Sync(journal);
}

void FinishFromJournal(int folder, const char* journalName, int journal)
{
    Header header;
    if (pread(journal, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
        std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.nameLength >= sizeof header.name ||
        header.name[header.nameLength] != '\0' || std::strchr(header.name, '/') != nullptr)
        return;
    if (header.complete == 0) {
        unlinkat(folder, journalName, 0);  // the rewrite had not begun
        return;
    }
    const JournalLayout layout{header.newSize, header.oldSize};
    struct stat journalInfo {}, info {};
    Descriptor file(openat(folder, header.name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fstat(journal, &journalInfo) != 0 || journalInfo.st_size < layout.oldAt() + layout.oldSize ||
        !file.valid() || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_ino != header.inode ||
        info.st_dev != header.device)
        return;
    const Shape shape = ShapeOf(file.get(), info.st_size, journal, layout);
    if (shape == Shape::Foreign)
        return;
    if (shape == Shape::Torn) {
        // The owner of a read-only file may write it for the moment of putting it back.
        fchmod(file.get(), (info.st_mode & 07777) | S_IWUSR);
        if (!PutOldBack(folder, header, journal, layout)) {
            fchmod(file.get(), info.st_mode & 07777);
            return;
        }
    }
    const mode_t mode = shape == Shape::New ? header.modeAfter : header.modeBefore;
    if ((info.st_mode & 07777) != mode || shape == Shape::Torn)
        fchmod(file.get(), mode);
    unlinkat(folder, journalName, 0);
}

#endif
