#include "ui/run_job/queued_sink.h"

#include <QThread>

#include <algorithm>

bool QueuedSink::onWindowThread() const { return QThread::currentThread() == receiver_.thread(); }

bool QueuedSink::deliverable(unsigned epoch)
{
    std::lock_guard lock(mutex_);
    return !closed_ && epoch == epoch_;
}

void QueuedSink::close()
{
    std::lock_guard lock(mutex_);
    closed_ = true;
    ++epoch_;
    progressQueued_ = false;
    for (const auto& question : openQuestions_)
        question->set_value(Answer::Yes);
    openQuestions_.clear();
}

void QueuedSink::open()
{
    std::lock_guard lock(mutex_);
    closed_ = false;
    progressQueued_ = false;
}

void QueuedSink::deliver(std::function<void()> event)
{
    if (onWindowThread()) {
        event();
        return;
    }
    unsigned epoch = 0;
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return;
        epoch = epoch_;
    }
    QMetaObject::invokeMethod(
        &receiver_,
        [this, epoch, event = std::move(event)] {
            if (deliverable(epoch))
                event();
        },
        Qt::QueuedConnection);
}

void QueuedSink::after(std::function<void()> call) { deliver(std::move(call)); }

void QueuedSink::refused(const std::vector<RefusalNotice>& refusals)
{
    deliver([this, refusals] { target_.refused(refusals); });
}

void QueuedSink::foldersUsed(const std::string& resultsFolder, const std::string& backupFolder)
{
    deliver([this, resultsFolder, backupFolder] { target_.foldersUsed(resultsFolder, backupFolder); });
}

void QueuedSink::runStarted(std::size_t rowCount)
{
    deliver([this, rowCount] { target_.runStarted(rowCount); });
}

void QueuedSink::rowStarted(std::size_t row, const std::string& path)
{
    deliver([this, row, path] { target_.rowStarted(row, path); });
}

void QueuedSink::rowFinished(std::size_t row, RowStatus status, const std::string& reason)
{
    deliver([this, row, status, reason] { target_.rowFinished(row, status, reason); });
}

void QueuedSink::rowChanged(std::size_t row, const RowChange& change)
{
    deliver([this, row, change] { target_.rowChanged(row, change); });
}

void QueuedSink::progress(std::size_t taken)
{
    if (onWindowThread()) {
        target_.progress(taken);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        latestProgress_ = taken;
        if (progressQueued_)
            return;
        progressQueued_ = true;
    }
    deliver([this] {
        std::size_t latest = 0;
        {
            std::lock_guard lock(mutex_);
            latest = latestProgress_;
            progressQueued_ = false;
        }
        target_.progress(latest);
    });
}

void QueuedSink::settle(const std::shared_ptr<std::promise<Answer>>& question, Answer answer)
{
    std::lock_guard lock(mutex_);
    // close() may have answered it already.
    if (const auto open = std::find(openQuestions_.begin(), openQuestions_.end(), question);
        open != openQuestions_.end()) {
        question->set_value(answer);
        openQuestions_.erase(open);
    }
}

Answer QueuedSink::ask(const FileFailure& failure)
{
    if (onWindowThread())
        return target_.ask(failure);
    auto question = std::make_shared<std::promise<Answer>>();
    std::future<Answer> answer = question->get_future();
    unsigned epoch = 0;
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return Answer::Yes;
        openQuestions_.push_back(question);
        epoch = epoch_;
    }
    QMetaObject::invokeMethod(
        &receiver_,
        [this, epoch, question, failure] {
            if (deliverable(epoch))
                settle(question, target_.ask(failure));
        },
        Qt::QueuedConnection);
    return answer.get();
}

void QueuedSink::runFinished(const RunSummary& summary)
{
    deliver([this, summary] { target_.runFinished(summary); });
}

void QueuedSink::previewWritten(const std::string& path)
{
    deliver([this, path] { target_.previewWritten(path); });
}

void QueuedSink::previewUnchanged(const std::string& filePath)
{
    deliver([this, filePath] { target_.previewUnchanged(filePath); });
}

void QueuedSink::previewSkipped(const std::string& filePath, const std::string& reason)
{
    deliver([this, filePath, reason] { target_.previewSkipped(filePath, reason); });
}
