#pragma once

#include "platform/file_system.h"

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

// A save's bytes reach its sink in chunks of about this size; a stretch of at least
// kDirectWriteBytes that lies elsewhere (the file read, a long edited line) goes as it lies.
inline constexpr std::size_t kOutputChunkBytes = 1 << 20;
inline constexpr std::size_t kDirectWriteBytes = 1 << 16;

// Collects encoded bytes and hands them on in pieces of about a megabyte.
class ChunkedOutput {
public:
    // The buffer grows to a chunk only for a document that needs it: a megabyte
    // taken up front for every small file costs more than writing the file.
    explicit ChunkedOutput(const ByteSink& sink) : sink_(sink) {}
    // A write that failed is not written on as the stack unwinds: the sink may fail again.
    ~ChunkedOutput()
    {
        if (std::uncaught_exceptions() == unwinding_)
            flush();
    }
    ChunkedOutput(const ChunkedOutput&) = delete;
    ChunkedOutput& operator=(const ChunkedOutput&) = delete;

    std::string& buffer() { return buffer_; }
    void flushWhenFull()
    {
        if (buffer_.size() >= kOutputChunkBytes)
            flush();
    }
    // Bytes that live elsewhere until the write: a large stretch goes to the sink
    // as it lies, never through the buffer.
    void append(std::string_view bytes)
    {
        if (bytes.size() < kDirectWriteBytes) {
            buffer_ += bytes;
            flushWhenFull();
            return;
        }
        flush();
        sink_(bytes);
    }

    void flush()
    {
        if (!buffer_.empty())
            sink_(buffer_);
        buffer_.clear();
    }

private:
    const ByteSink& sink_;
    std::string buffer_;
    int unwinding_ = std::uncaught_exceptions();
};
