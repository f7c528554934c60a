#pragma once

#include "platform/file_system.h"
#include "records/content_hash.h"

#include <cstddef>
#include <optional>
#include <string>

// The hash of the original (of the record's kind), for a run record, taken of bytes the run
// reads anyway. Where the run backs the file up, it is the hash of the bytes the backup
// copied, as they passed. Else it is taken of the bytes read, a big file's as the save goes:
// a little ahead of what the save has written, so that the walk finds those bytes in the
// cache, and the file goes through memory once.
class HashOfOriginal {
public:
    explicit HashOfOriginal(const FileBytes& bytes);
    // The hash taken of the backup's copy.
    explicit HashOfOriginal(std::string copied);
    // The save wrote this many more bytes.
    void wrote(std::size_t bytes);
    // The whole hash; what the save had not reached yet is hashed now.
    std::string get();

private:
    FileBytes bytes_;
    std::optional<ContentHash> hash_;  // while a big file's bytes are hashed along
    std::size_t written_ = 0;
    std::size_t hashed_ = 0;
    std::string hex_;
};
