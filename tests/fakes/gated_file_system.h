#pragma once

#include "tests/fakes/forwarding_file_system.h"

#include <condition_variable>
#include <cstddef>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

// Another file system (the real one by default) whose writes, saves and copies, wait at their
// start once the gate shuts, before any of their bytes is written, so that a test acts while
// files are in flight and nothing it did not let through can be written. Thread-safe.
class GatedFileSystem final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    // Set before the run: the first writes pass, every later one waits until open().
    void shutAfter(std::size_t writes)
    {
        std::lock_guard lock(mutex_);
        passing_ = writes;
    }
    // Set before the run: the write to path goes on only once another write waits at the gate,
    // so that what it does (fail, say) happens while another file is in flight.
    void leadWith(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        leader_ = path;
    }
    // Lets every waiting write go; later writes pass, the leader's too.
    void open()
    {
        std::lock_guard lock(mutex_);
        passing_ = std::numeric_limits<std::size_t>::max();
        leader_.clear();
        changed_.notify_all();
    }

    // The files whose writes wait at the gate now: a save's target, a copy's source.
    std::vector<std::string> waiting()
    {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    // Writes let through and not yet done.
    std::size_t inFlight()
    {
        std::lock_guard lock(mutex_);
        return inFlight_;
    }

    IoStatus copyFile(const std::string& source, const std::string& target, const StopCheck& stopped = {},
                      const ByteSink& eachPiece = {}) override
    {
        const Passage passage(*this, source);
        return ForwardingFileSystem::copyFile(source, target, stopped, eachPiece);
    }
    IoStatus replaceFileWith(const std::string& path, const ContentWriter& writeContent) override
    {
        const Passage passage(*this, path);
        return ForwardingFileSystem::replaceFileWith(path, writeContent);
    }
    IoStatus replaceFileGuarded(const std::string& path, const ContentWriter& writeContent,
                                const ReplaceGuard& guard) override
    {
        const Passage passage(*this, path);
        return ForwardingFileSystem::replaceFileGuarded(path, writeContent, guard);
    }

private:
    // A write's way through the gate: it waits there as long as it must and counts as in
    // flight until it is done.
    class Passage {
    public:
        Passage(GatedFileSystem& gate, const std::string& path) : gate_(gate)
        {
            std::unique_lock lock(gate.mutex_);
            if (path == gate.leader_) {
                gate.changed_.wait(lock, [&] { return !gate.waiting_.empty() || gate.leader_ != path; });
            } else if (gate.passing_ == 0) {
                gate.waiting_.push_back(path);
                gate.changed_.notify_all();
                gate.changed_.wait(lock, [&] { return gate.passing_ != 0; });
                std::erase(gate.waiting_, path);
            } else if (gate.passing_ != std::numeric_limits<std::size_t>::max()) {
                --gate.passing_;
            }
            ++gate.inFlight_;
        }
        ~Passage()
        {
            std::lock_guard lock(gate_.mutex_);
            --gate_.inFlight_;
        }
        Passage(const Passage&) = delete;
        Passage& operator=(const Passage&) = delete;

    private:
        GatedFileSystem& gate_;
    };

    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t passing_ = std::numeric_limits<std::size_t>::max();  // writes still let through; max while open
    std::string leader_;
    std::vector<std::string> waiting_;
    std::size_t inFlight_ = 0;
};
