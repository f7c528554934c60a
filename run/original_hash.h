#pragma once

#include "core/walk_state.h"
#include "platform/file_system.h"

#include <future>
#include <optional>
#include <string>

// SHA-256 of the original, for a run record. A big file's is taken on a thread of its
// own while the file is backed up and written, a piece at a time, so that a stop need not
// wait for the whole file; a small one's at once, without the cost of a thread's handover.
class HashOfOriginal {
public:
    HashOfOriginal(const FileBytes& bytes, const WalkHost& host);
    // A file whose hash a stop cut short and that is written all the same has it taken here.
    std::string get() const;

private:
    FileBytes bytes_;
    std::string hash_;
    std::shared_future<std::optional<std::string>> later_;
};
