#pragma once

#ifndef _WIN32

#include "platform/posix_descriptor.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

// A folder as it was opened and checked, shared by the reads and saves of its files.
struct HeldFolder {
    Descriptor descriptor;
    struct stat info {};
};

// Folders kept open while a run holds them, so that a run over many files opens each
// folder once rather than once per file. A held folder is the folder that was at its path
// when first opened: a link swapped in on the path later never leads a read or a save
// elsewhere. Holds end with the run, so a folder moved or replaced between runs is opened
// anew. At most mostHeld folders stay open; the one used longest ago goes first.
class FolderHandles {
public:
    explicit FolderHandles(std::size_t mostHeld = 128);

    // Folders are kept while any hold lives; the last one to end lets them all go.
    std::shared_ptr<void> hold();
    bool held() const;
    // The folder kept for path, or none.
    std::shared_ptr<const HeldFolder> find(const std::string& path) const;
    // Keeps folder for path, when a hold lives.
    void keep(const std::string& path, std::shared_ptr<const HeldFolder> folder);
    void forget(const std::string& path);
    // The effective user, asked once per hold; asked each time without one.
    uid_t effectiveUser() const;

private:
    struct Kept {
        std::shared_ptr<const HeldFolder> folder;
        std::uint64_t lastUse = 0;
    };
    struct State {
        explicit State(std::size_t most) : mostHeld(most) {}
        const std::size_t mostHeld;
        // Held a moment per read and save; a reader-writer lock cost a find over a real tree a
        // quarter more, as its readers slept whenever a new folder was kept.
        std::mutex mutex;
        std::size_t holds = 0;
        uid_t user = 0;
        std::uint64_t uses = 0;
        std::unordered_map<std::string, Kept> folders;
    };
    std::shared_ptr<State> state_;
};

#endif
