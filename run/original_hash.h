#pragma once

#include "core/walk_state.h"
#include "platform/file_system.h"

#include <future>
#include <optional>
#include <string>

// The hash of the original (of the record's kind), for a run record. Where the run backs
// the file up, it is the hash of the bytes the backup copied, taken as they passed: the
// file is read once. Else it is taken of the bytes read; a big file's on a thread of its
// own while the file is written, a piece at a time, so that a stop need not wait for the
// whole file; a small one's at once, without the cost of a thread's handover.
class HashOfOriginal {
public:
    HashOfOriginal(const FileBytes& bytes, const WalkHost& host);
    // The hash taken of the backup's copy.
    explicit HashOfOriginal(std::string copied);
    // A file whose hash a stop cut short and that is written all the same has it taken here.
    std::string get() const;

private:
    FileBytes bytes_;
    std::string hash_;
    std::shared_future<std::optional<std::string>> later_;
};
