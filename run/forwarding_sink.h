#pragma once

#include "run/run_sink.h"

// Passes every event on to another sink; a sink that adds to one event derives from it.
class ForwardingSink : public RunSink {
public:
    explicit ForwardingSink(RunSink& inner) : inner_(inner) {}

    void refused(const std::vector<RefusalNotice>& refusals) override { inner_.refused(refusals); }
    void foldersUsed(const std::string& results, const std::string& backup) override
    {
        inner_.foldersUsed(results, backup);
    }
    void runStarted(std::size_t rowCount) override { inner_.runStarted(rowCount); }
    void rowStarted(std::size_t row, const std::string& path) override { inner_.rowStarted(row, path); }
    void rowChanged(std::size_t row, const RowChange& change) override { inner_.rowChanged(row, change); }
    void rowFinished(std::size_t row, RowStatus status, const std::string& reason) override
    {
        inner_.rowFinished(row, status, reason);
    }
    void progress(std::size_t taken) override { inner_.progress(taken); }
    Answer ask(const FileFailure& failure) override { return inner_.ask(failure); }
    void runFinished(const RunSummary& summary) override { inner_.runFinished(summary); }
    void previewWritten(const std::string& path) override { inner_.previewWritten(path); }
    void previewUnchanged(const std::string& filePath) override { inner_.previewUnchanged(filePath); }
    void previewSkipped(const std::string& filePath, const std::string& reason) override
    {
        inner_.previewSkipped(filePath, reason);
    }

private:
    // Held by reference and not owned: the wrapped sink must outlive this object.
    RunSink& inner_;
};
