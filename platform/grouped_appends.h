#pragma once

#include "platform/file_system.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Appends from many threads, each handed to the system before append returns, and those
// that come while another thread's write is under way go together in the next write: one
// call for a batch instead of one per append. A batch holds only appends whose callers
// wait for it, so no caller goes on before its own bytes are written; an append never
// waits for bytes that come after it.
class GroupedAppends {
public:
    using Write = std::function<IoStatus(std::string_view)>;

    explicit GroupedAppends(Write write);

    // The write's answer for the batch that held bytes.
    IoStatus append(std::string_view bytes);

private:
    struct FailedBatch {
        std::uint64_t first;
        std::uint64_t last;
        std::string reason;
    };

    Write write_;
    std::mutex mutex_;
    std::condition_variable written_;
    std::string pending_;      // appended, not yet taken by a write
    std::string spare_;        // the last batch's buffer, reused
    std::uint64_t queued_ = 0;  // appends so far, numbered from 1
    std::uint64_t done_ = 0;    // appends whose batch was written (or failed)
    std::atomic<std::uint64_t> doneSeen_ = 0;  // done_, for waiters that look without the lock
    bool writing_ = false;
    int sleepers_ = 0;
    std::vector<FailedBatch> failed_;
};
