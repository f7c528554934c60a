#pragma once

#include "filelist/file_list.h"
#include "run/forwarding_sink.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What a report needs beyond the list's statuses: the run's times, and each changed
// row's outputs and number of edits.
struct RunReportData {
    struct Row {
        std::string output, backup;
        std::size_t edits = 0;
        std::size_t replacements = 0;
        std::vector<std::optional<std::size_t>> stepReplacements;  // a recipe's, step by step
    };
    std::map<std::size_t, Row> changedRows;
    std::string started, finished;
};

// Passes every event on to the front end's own sink and keeps the report's data of the last run.
class ReportingSink final : public ForwardingSink {
public:
    using ForwardingSink::ForwardingSink;

    const RunReportData& data() const { return data_; }

    void runStarted(std::size_t rowCount) override;
    void rowChanged(std::size_t row, const RowChange& change) override;
    void runFinished(const RunSummary& summary) override;

private:
    RunReportData data_;
};

// The report of a finished run: the task as given, the start and end times, the summary
// counts and one entry per row of the list in order (path, status, and where they apply
// result, backup, reason, edits, replacements and a recipe's stepReplacements, null for a step
// switched off). Paths are written as run records write them.
nlohmann::json RunReportJson(const nlohmann::json& task, const RunReportData& seen, const FileList& list,
                             const RunSummary& summary, bool dryRun);
