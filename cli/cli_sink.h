#pragma once

#include "filelist/file_list.h"
#include "filelist/scan_problem.h"
#include "run/run_sink.h"

#include <iosfwd>
#include <string>

// The command line's way of speaking to its user: results on standard output;
// refusals, failures and the answers to questions on standard error. A control
// character in a path is printed as an escape (\n, \t, \x1b), so one row is one line.
class CliSink final : public RunSink {
public:
    CliSink(std::ostream& out, std::ostream& err, Answer onFailure, bool showProgress);

    void refused(const std::vector<RefusalNotice>& refusals) override;
    void runStarted(std::size_t rowCount) override { rowCount_ = rowCount; }
    void rowStarted(std::size_t, const std::string& path) override { rowPath_ = path; }
    void progress(std::size_t taken) override;
    void rowFinished(std::size_t row, RowStatus status, const std::string& reason) override;
    Answer ask(const FileFailure& failure) override;
    void runFinished(const RunSummary& summary) override;
    void previewWritten(const std::string& path) override;
    void previewUnchanged(const std::string& filePath) override;
    void previewSkipped(const std::string& filePath, const std::string& reason) override;

private:
    std::ostream& out_;
    std::ostream& err_;
    Answer onFailure_;
    bool showProgress_;
    std::size_t rowCount_ = 0;
    std::string rowPath_;  // the row being processed
};

// One STATUS<TAB>PATH line per row, in list order, then the summary.
void PrintStatusLines(std::ostream& out, const FileList& list, const RunSummary& summary);
// One PATH: WHY line for each path that gave no row.
void PrintScanProblems(std::ostream& err, const std::vector<ScanProblem>& problems);
