#pragma once

#include "run/run_sink.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// Records what the driver tells its user as lines of text, and answers questions
// from a script (Yes once the script is used up).
class RecordingSink final : public RunSink {
public:
    std::vector<std::string> events;
    std::deque<Answer> answers;

    void refused(const std::vector<RefusalNotice>& refusals) override
    {
        for (const RefusalNotice& refusal : refusals)
            events.push_back("refused " + RefusalNoticeText(refusal));
    }
    void foldersUsed(const std::string& results, const std::string& backup) override
    {
        events.push_back("folders " + results + "|" + backup);
    }
    void runStarted(std::size_t rows) override { events.push_back("started " + std::to_string(rows)); }
    void rowStarted(std::size_t row, const std::string& path) override
    {
        events.push_back("row started " + std::to_string(row) + " " + path);
    }
    void rowFinished(std::size_t row, RowStatus status, const std::string& reason) override
    {
        events.push_back("row " + std::to_string(row) + " " + std::string(StatusText(status)) +
                         (reason.empty() ? "" : ": " + reason));
    }
    void progress(std::size_t taken) override { events.push_back("progress " + std::to_string(taken)); }
    Answer ask(const FileFailure& failure) override
    {
        events.push_back("ask " + std::string(QuestionText(failure.question)) + " " + failure.path + ": " +
                         failure.reason);
        if (answers.empty())
            return Answer::Yes;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void runFinished(const RunSummary& summary) override { events.push_back("finished " + SummaryText(summary)); }
    void previewWritten(const std::string& path) override { events.push_back("preview " + path); }
    void previewUnchanged(const std::string& path) override { events.push_back("unchanged " + path); }

    // The whole line must match: "progress 1" does not find "progress 10".
    bool saw(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
    std::size_t count(const std::string& event) const
    {
        return static_cast<std::size_t>(std::count(events.begin(), events.end(), event));
    }
};
