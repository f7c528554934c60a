#pragma once

#include "core/edit_task.h"
#include "filelist/file_list.h"
#include "platform/file_system.h"
#include "run/find_rows.h"
#include "run/kept_matches.h"

#include <QObject>

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// What a find has kept so far, as the window may show it.
struct FindCounts {
    std::size_t kept = 0;     // matches listed
    std::size_t notKept = 0;  // matches counted beyond the limit
    std::size_t files = 0;    // files told, in list order
    std::size_t taken = 0;    // checked rows done
};

// A find over a copy of the list, worked on a thread of its own. What it finds is kept
// under a lock, so the window reads it at its own pace: a million matches cost the
// window's thread one look per refresh, not one event each.
class FindJob {
public:
    // mostKept: the matches kept for listing; beyond it they are counted only.
    explicit FindJob(FileSystem& files, std::size_t mostKept = KeptMatches::kMostKept);
    ~FindJob();
    FindJob(const FindJob&) = delete;
    FindJob& operator=(const FindJob&) = delete;

    // ended comes on the window's thread when the find is over and its thread gone.
    void start(FileList rows, const EditTask& task, std::function<void(const FindOutcome&)> ended);
    bool busy() const { return thread_.joinable(); }
    void requestStop() { stop_ = true; }
    bool stopRequested() const { return stop_; }
    // Stops the find and waits for it; ended is not called.
    void endNow();
    void setJobs(std::size_t jobs) { jobs_ = jobs; }
    // The checked rows of the list it searches.
    std::size_t checkedRows() const { return checkedRows_; }

    FindCounts counts() const;
    // Calls read with what is kept and the path of the file whose lines are being told, which
    // matches of a file not yet in files() belong to; the find waits meanwhile, so keep it short.
    template <typename Read>
    auto read(Read read) const
    {
        std::lock_guard lock(mutex_);
        return read(sink_.kept, sink_.pathBeingTold);
    }

private:
    // KeptMatches under the job's lock, on the find's thread.
    struct LockedSink final : FindSink {
        LockedSink(std::mutex& mutex, std::size_t mostKept) : mutex(mutex), kept(mostKept) {}
        void lineFound(const std::string& path, const FoundLine& line) override;
        void fileSearched(std::size_t row, const std::string& path, const FileFound& found) override;
        void progress(std::size_t count) override { taken = count; }

        std::mutex& mutex;
        KeptMatches kept;
        std::string pathBeingTold;
        std::atomic<std::size_t> taken = 0;
    };

    FileSystem& files_;
    mutable std::mutex mutex_;
    LockedSink sink_;
    std::atomic<bool> stop_ = false;
    std::size_t jobs_;
    std::size_t checkedRows_ = 0;
    std::thread thread_;
    QObject receiver_;  // the end's event dies with it
};
