#pragma once

#include "tests/fakes/forwarding_file_system.h"

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

// Another file system (the real one by default) whose reads or saves of chosen files
// wait until the test lets them go, so the test acts on the window while those files
// are in flight. A held save has written its whole content and waits before it is
// put in place.
class HeldFileSystem final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    void holdRead(const std::string& path) { heldReads_.insert(path); }
    void holdSave(const std::string& path) { heldSaves_.insert(path); }

    // How many calls wait now.
    int waiting()
    {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    // Lets every held call go; later calls pass.
    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

    IoStatus readDocument(const std::string& path, FileBytes& bytes) override
    {
        if (heldReads_.count(path))
            wait();
        return ForwardingFileSystem::readDocument(path, bytes);
    }
    IoStatus replaceFileWith(const std::string& path, const ContentWriter& writeContent) override
    {
        return ForwardingFileSystem::replaceFileWith(path, heldWriter(path, writeContent));
    }
    IoStatus replaceFileGuarded(const std::string& path, const ContentWriter& writeContent,
                                const ReplaceGuard& guard) override
    {
        return ForwardingFileSystem::replaceFileGuarded(path, heldWriter(path, writeContent), guard);
    }

private:
    void wait()
    {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.wait(lock, [this] { return released_; });
        --waiting_;
    }
    ContentWriter heldWriter(const std::string& path, const ContentWriter& writeContent)
    {
        if (!heldSaves_.count(path))
            return writeContent;
        return [this, &writeContent](const ByteSink& sink) {
            const IoStatus made = writeContent(sink);
            wait();
            return made;
        };
    }

    std::set<std::string> heldReads_;  // set before the run, only read during it
    std::set<std::string> heldSaves_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
    bool released_ = false;
};
