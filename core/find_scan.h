#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// How a big file's bytes are searched for the find texts ahead of its walk, on
// threads of their own. A file is split into chunks; each chunk is searched whole
// by one thread, and the walk takes the chunks' answers in order.
inline constexpr std::size_t kFindScanChunkBytes = std::size_t{1} << 20;
// Below this a file is searched as its walk goes: starting threads would cost more.
inline constexpr std::size_t kFindScanFromBytes = std::size_t{8} << 20;
// The places of one find text kept for one chunk: memory stays bounded whatever the file
// holds. A chunk with more is crowded: the walk meets the text on nearly every line, and
// searching it on other threads costs the walk more than it saves (see LineGate).
inline constexpr std::size_t kFindScanMostPerChunk = kFindScanChunkBytes / 1024;

struct FindScanSettings {
    std::size_t threads = 1;  // of the run's workers, those given to this file; 1: no scan
    std::size_t fromBytes = kFindScanFromBytes;
    std::size_t chunkBytes = kFindScanChunkBytes;
    std::size_t mostPerChunk = kFindScanMostPerChunk;
};

// Whether a scan pays for a file of this size.
bool FindScanPays(std::size_t fileBytes, const FindScanSettings& settings);

// Searches bytes for every needle, chunk by chunk, a bounded number of chunks ahead
// of the chunk last asked about. Answers hold for the bytes as they were read.
class FindScan {
public:
    FindScan(std::string_view bytes, std::vector<std::string> needles, const FindScanSettings& settings);
    ~FindScan();
    FindScan(const FindScan&) = delete;
    FindScan& operator=(const FindScan&) = delete;

    // What the scan knows of the first occurrence of needles[needle] at or after from:
    // either it is at `at`, or no occurrence starts in [from, to). Not known for a chunk
    // already let go (the walk went back) nor past a crowded chunk's kept places.
    struct Answer {
        bool known = false;
        bool crowded = false;  // not known: the chunk held more places than it keeps
        bool found = false;
        std::size_t at = 0;
        std::size_t to = 0;
    };
    // Asked from one thread only. Chunks before from's are let go; waits for its chunk.
    Answer next(std::size_t needle, std::size_t from);

private:
    struct Places {
        std::vector<std::uint32_t> offsets;  // from the chunk's start, ascending
        std::size_t coveredTo = 0;  // every occurrence starting before it is in offsets
    };
    struct Slot {
        std::size_t chunk = SIZE_MAX;
        bool ready = false;
        bool busy = false;  // a worker is searching its chunk
        std::vector<Places> places;  // one per needle
    };
    // Waits until chunk is searched; false when it was let go.
    bool take(std::size_t chunk);
    void addWorker();
    void work();
    void searchChunk(std::size_t chunk, Slot& slot) const;
    Slot& slotOf(std::size_t chunk) { return slots_[chunk % slots_.size()]; }

    std::string_view bytes_;
    std::vector<std::string> needles_;
    std::size_t chunkBytes_;
    std::size_t mostPerChunk_;
    std::size_t chunkCount_;
    std::vector<Slot> slots_;  // chunk c lies in slot c % size while it is kept

    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t nextChunk_ = 0;   // the next chunk a worker takes
    std::size_t oldestKept_ = 0;  // chunks before it are let go
    bool ending_ = false;
    // The walk's: the chunk it reads (kept until it asks about a later one) and where
    // each needle's last answer lay in it.
    std::size_t current_ = SIZE_MAX;
    std::vector<std::size_t> cursors_;
    std::size_t mostWorkers_ = 1;
    std::vector<std::thread> workers_;  // started and joined by the walk's thread
};
