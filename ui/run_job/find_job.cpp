#include "ui/run_job/find_job.h"

#include <algorithm>
#include <exception>

FindJob::FindJob(FileSystem& files, std::size_t mostKept)
    : files_(files), sink_(mutex_, mostKept), jobs_(std::max(1u, std::thread::hardware_concurrency()))
{
}

FindJob::~FindJob() { endNow(); }

void FindJob::LockedSink::lineFound(const std::string& path, const FoundLine& line)
{
    std::lock_guard lock(mutex);
    if (pathBeingTold != path)
        pathBeingTold = path;
    kept.lineFound(path, line);
}

void FindJob::LockedSink::fileSearched(std::size_t row, const std::string& path, const FileFound& found)
{
    std::lock_guard lock(mutex);
    kept.fileSearched(row, path, found);
}

void FindJob::start(FileList rows, const EditTask& task, std::function<void(const FindOutcome&)> ended)
{
    const auto& all = rows.rows();
    checkedRows_ = static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [](const FileEntry& row) {
        return row.Checked;
    }));
    thread_ = std::thread([this, rows = std::move(rows), task, ended = std::move(ended)] {
        FindOutcome outcome;
        // The engine reports its own failures; anything else ends the find, not the program.
        try {
            outcome = FindInList(files_, rows, task, sink_, jobs_, stop_);
        } catch (const std::exception& error) {
            outcome.refusals.emplace_back(*error.what() ? error.what() : "unexpected error");
        }
        QMetaObject::invokeMethod(
            &receiver_,
            [this, ended, outcome] {
                if (!thread_.joinable())
                    return;
                thread_.join();
                ended(outcome);
            },
            Qt::QueuedConnection);
    });
}

void FindJob::endNow()
{
    if (!thread_.joinable())
        return;
    stop_ = true;
    thread_.join();
}

FindCounts FindJob::counts() const
{
    std::lock_guard lock(mutex_);
    return {sink_.kept.matches().size(), sink_.kept.notKept(), sink_.kept.files().size(), sink_.taken};
}
