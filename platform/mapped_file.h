#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>

// A whole file mapped read-only, so that a document is read without a copy. A file
// that shrinks while it is mapped would kill the process with SIGBUS at the first
// read past its new end; here such pages read as zeros instead and the mapping says
// it was cut short, so the row fails rather than the run.
struct MappedBytes {
    std::shared_ptr<const char[]> data;
    std::shared_ptr<const std::atomic<bool>> cutShort;
    void (*forgetPages)(const char* begin, std::size_t size) = nullptr;
};

// Lets the pages of [begin, begin + size) of a mapping leave the process's memory, but
// for the page the part ends in; a later read maps them again from the file.
void ForgetMappedPages(const char* begin, std::size_t size);

// Maps size bytes (more than none) of the open file; nothing when the system will not,
// and the caller reads the file instead.
std::optional<MappedBytes> MapWholeFile(int descriptor, std::size_t size);
