#pragma once

#include "platform/file_system.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

// How a file is read in pieces: the size of each piece, which is all the memory a read
// holds, and the largest file taken.
struct PieceLimits {
    std::size_t pieceBytes = std::size_t(1) << 20;
    std::uint64_t maxFileBytes = std::numeric_limits<std::uint64_t>::max();
};

// The reasons a read in pieces gives for a file it does not read.
inline constexpr const char* kFileTooLargeReason = "the file is larger than a read here takes";

// Reads a file from its start to its end, handing each piece to the sink as it is read,
// so that a file of any size costs one piece of memory. Only a regular file is read:
// anything else (a FIFO, a device, a folder) fails at once, without waiting for data,
// and so does a file past the limit, or one that grows past it while it is read.
class PieceReader {
public:
    virtual ~PieceReader() = default;
    virtual IoStatus read(const std::string& path, const PieceLimits& limits, const ByteSink& sink) = 0;
};

// The system's files.
class LocalPieceReader final : public PieceReader {
public:
    IoStatus read(const std::string& path, const PieceLimits& limits, const ByteSink& sink) override;
};

// Files through a FileSystem's whole-file read, for file systems held in memory: the file is
// in memory at once, so only the pieces handed on and the limit are as above.
class FileSystemPieceReader final : public PieceReader {
public:
    explicit FileSystemPieceReader(FileSystem& files) : files_(files) {}
    IoStatus read(const std::string& path, const PieceLimits& limits, const ByteSink& sink) override;

private:
    FileSystem& files_;
};
