#include "filelist/git_index.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kStatFieldsSize = 40;  // ctime, mtime, dev, ino, mode, uid, gid, size
constexpr std::uint16_t kExtendedFlag = 0x4000;
constexpr std::uint16_t kNameLengthMask = 0x0fff;

std::uint32_t be32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint16_t be16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[at]) << 8) |
                                      static_cast<unsigned char>(bytes[at + 1]));
}

// Git's offset varint of index version 4; false when it runs past the end or overflows.
bool readVarint(std::string_view bytes, std::size_t& at, std::size_t& value)
{
    if (at >= bytes.size())
        return false;
    unsigned char c = static_cast<unsigned char>(bytes[at++]);
    value = c & 0x7f;
    while (c & 0x80) {
        if (at >= bytes.size() || value > (SIZE_MAX >> 8))
            return false;
        ++value;
        c = static_cast<unsigned char>(bytes[at++]);
        value = (value << 7) + (c & 0x7f);
    }
    return true;
}

struct IndexHeader {
    std::uint32_t version = 0;
    std::uint32_t entries = 0;
};

bool readHeader(std::string_view bytes, IndexHeader& header)
{
    if (bytes.size() < kHeaderSize || bytes.substr(0, 4) != "DIRC")
        return false;
    header.version = be32(bytes, 4);
    header.entries = be32(bytes, 8);
    return header.version >= 2 && header.version <= 4;
}

// Walks the entries; returns the offset just past the last one, or npos when one does not fit.
template <typename OnPath>
std::size_t walkEntries(std::string_view bytes, std::size_t hashSize, OnPath onPath)
{
    IndexHeader header;
    if (!readHeader(bytes, header))
        return std::string_view::npos;
    std::size_t at = kHeaderSize;
    std::string previous;
    for (std::uint32_t i = 0; i < header.entries; ++i) {
        const std::size_t start = at;
        std::size_t fixed = kStatFieldsSize + hashSize + 2;
        if (start + fixed > bytes.size())
            return std::string_view::npos;
        const std::uint16_t flags = be16(bytes, start + kStatFieldsSize + hashSize);
        if ((flags & kExtendedFlag) && header.version >= 3)
            fixed += 2;
        at = start + fixed;
        std::string path;
        if (header.version == 4) {
            std::size_t strip = 0;
            if (!readVarint(bytes, at, strip) || strip > previous.size())
                return std::string_view::npos;
            const std::size_t end = bytes.find('\0', at);
            if (end == std::string_view::npos)
                return std::string_view::npos;
            path = previous.substr(0, previous.size() - strip);
            path.append(bytes.substr(at, end - at));
            at = end + 1;
        } else {
            std::size_t length = flags & kNameLengthMask;
            if (length == kNameLengthMask) {
                const std::size_t end = bytes.find('\0', at);
                if (end == std::string_view::npos)
                    return std::string_view::npos;
                length = end - at;
            }
            if (at + length > bytes.size())
                return std::string_view::npos;
            path = std::string(bytes.substr(at, length));
            // 1 to 8 NULs pad the entry to a multiple of 8 bytes.
            at = start + ((fixed + length + 8) & ~std::size_t(7));
            if (at > bytes.size())
                return std::string_view::npos;
        }
        onPath(path);
        previous = std::move(path);
    }
    return at;
}

}  // namespace

std::vector<std::string> ReadIndexPaths(std::string_view bytes, std::size_t hashSize)
{
    std::vector<std::string> paths;
    walkEntries(bytes, hashSize, [&](const std::string& path) {
        // A sparse index stands for a whole folder with one entry ending in "/".
        paths.push_back(path.ends_with('/') ? path.substr(0, path.size() - 1) : path);
    });
    return paths;
}

std::string SharedIndexName(std::string_view bytes, std::size_t hashSize)
{
    std::size_t at = walkEntries(bytes, hashSize, [](const std::string&) {});
    if (at == std::string_view::npos)
        return {};
    // Extensions follow the entries, then the index's own hash.
    while (at + 8 + hashSize <= bytes.size()) {
        const std::string_view signature = bytes.substr(at, 4);
        const std::size_t size = be32(bytes, at + 4);
        if (at + 8 + size > bytes.size())
            return {};
        if (signature == "link" && size >= hashSize) {
            static constexpr char kHex[] = "0123456789abcdef";
            std::string name = "sharedindex.";
            for (std::size_t i = 0; i < hashSize; ++i) {
                const auto byte = static_cast<unsigned char>(bytes[at + 8 + i]);
                name += kHex[byte >> 4];
                name += kHex[byte & 0xf];
            }
            return name;
        }
        at += 8 + size;
    }
    return {};
}

TrackedPaths::TrackedPaths(std::vector<std::string> paths, bool foldCase) : foldCase_(foldCase)
{
    for (std::string& path : paths)
        path = key(path);
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    paths_ = std::move(paths);
}

std::string TrackedPaths::key(std::string_view path) const
{
    std::string out(path);
    if (foldCase_)
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool TrackedPaths::tracks(std::string_view path) const
{
    return !paths_.empty() && std::binary_search(paths_.begin(), paths_.end(), key(path));
}

bool TrackedPaths::tracksWithin(std::string_view folder) const
{
    if (paths_.empty())
        return false;
    const std::string exact = key(folder);
    if (std::binary_search(paths_.begin(), paths_.end(), exact))
        return true;
    const std::string below = exact + '/';
    const auto it = std::lower_bound(paths_.begin(), paths_.end(), below);
    return it != paths_.end() && it->starts_with(below);
}
