#pragma once

#include "run/run_sink.h"

#include <QObject>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

// Hands the run driver's events to a sink that lives on the window's thread. Events
// raised on that thread go straight through; events from a worker are queued to it
// in the order raised, and a worker's question waits until the window answers it.
class QueuedSink final : public RunSink {
public:
    // Made on the window's thread, which becomes the target's thread.
    explicit QueuedSink(RunSink& target) : target_(target) {}

    // Calls call on the window's thread after every event queued before it.
    void after(std::function<void()> call);
    // Until open(): events from workers, queued ones too, are dropped and their questions
    // answered Yes (stop), so a worker never waits on a window that is waiting for it.
    void close();
    void open();

    void refused(const std::vector<RefusalNotice>& refusals) override;
    void foldersUsed(const std::string& resultsFolder, const std::string& backupFolder) override;
    void runStarted(std::size_t rowCount) override;
    void rowStarted(std::size_t row, const std::string& path) override;
    void rowFinished(std::size_t row, RowStatus status, const std::string& reason) override;
    void rowChanged(std::size_t row, const RowChange& change) override;
    void progress(std::size_t taken) override;
    Answer ask(const FileFailure& failure) override;
    void runFinished(const RunSummary& summary) override;
    void previewWritten(const std::string& path) override;
    void previewUnchanged(const std::string& filePath) override;
    void previewSkipped(const std::string& filePath, const std::string& reason) override;

private:
    bool onWindowThread() const;
    // Whether an event queued in the given epoch may still be delivered.
    bool deliverable(unsigned epoch);
    // Runs event on the window's thread: now when called there, else queued.
    void deliver(std::function<void()> event);
    void settle(const std::shared_ptr<std::promise<Answer>>& question, Answer answer);

    RunSink& target_;
    QObject receiver_;  // queued events die with it
    std::mutex mutex_;
    bool closed_ = false;
    unsigned epoch_ = 0;  // moves on at every close(), so events queued before it are dropped
    // Progress from workers is coalesced: one queued event shows the latest count.
    std::size_t latestProgress_ = 0;
    bool progressQueued_ = false;
    std::vector<std::shared_ptr<std::promise<Answer>>> openQuestions_;  // workers' questions not yet answered
};
