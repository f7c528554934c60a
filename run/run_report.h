#pragma once

#include "filelist/file_list.h"
#include "run/forwarding_sink.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <string>

// Passes every event on to the front end's own sink and keeps what a report needs
// beyond the list's statuses: each changed row's outputs and number of edits.
class ReportingSink final : public ForwardingSink {
public:
    using ForwardingSink::ForwardingSink;

    // What a changed row adds to its entry.
    struct Row {
        std::string output, backup;
        std::size_t edits = 0;
    };
    const std::map<std::size_t, Row>& changedRows() const { return rows_; }
    const std::string& started() const { return started_; }
    const std::string& finished() const { return finished_; }

    void runStarted(std::size_t rowCount) override;
    void rowChanged(std::size_t row, const RowChange& change) override;
    void runFinished(const RunSummary& summary) override;

private:
    std::map<std::size_t, Row> rows_;
    std::string started_, finished_;
};

// The report of a finished run: the task as given, the start and end times, the summary
// counts and one entry per row of the list in order (path, status, and where they apply
// result, backup, reason and edits). Paths are written as run records write them.
nlohmann::json RunReportJson(const nlohmann::json& task, const ReportingSink& seen, const FileList& list,
                             const RunSummary& summary, bool dryRun);
