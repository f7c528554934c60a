#pragma once

#include <string>
#include <string_view>
#include <vector>

// The paths a Git index tracks, sorted, each once ("/"-separated, relative to the work tree).
class TrackedPaths {
public:
    TrackedPaths() = default;
    TrackedPaths(std::vector<std::string> paths, bool foldCase);

    bool tracks(std::string_view path) const;
    // Whether the index tracks the folder's path itself (a submodule) or anything below it.
    bool tracksWithin(std::string_view folder) const;
    bool empty() const { return paths_.empty(); }
    std::size_t size() const { return paths_.size(); }

private:
    std::string key(std::string_view path) const;

    std::vector<std::string> paths_;
    bool foldCase_ = false;
};

// The entry paths of an index file (versions 2 to 4). Reading stops at the first entry
// that does not fit; what was read before stays. hashSize: 20 for SHA-1, 32 for SHA-256.
std::vector<std::string> ReadIndexPaths(std::string_view bytes, std::size_t hashSize = 20);
// The file name of the shared index a split index names in its "link" extension, if any.
std::string SharedIndexName(std::string_view bytes, std::size_t hashSize = 20);
