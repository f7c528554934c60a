#include "run/run_report.h"

#include "records/json_path.h"
#include "records/run_record.h"
#include "diff/unified_diff.h"

void ReportingSink::runStarted(std::size_t rowCount)
{
    // Without this reset, rows changed by an earlier run would show up in this run's report.
    data_ = {};
    data_.started = UtcTimeText();
    ForwardingSink::runStarted(rowCount);
}

void ReportingSink::rowChanged(std::size_t row, const RowChange& change)
{
    const std::size_t edits = change.edits ? *change.edits : EditCount(change.before.view(), change.after);
    data_.changedRows[row] = {change.output, change.backup, edits, change.replacements, change.stepReplacements};
    ForwardingSink::rowChanged(row, change);
}

void ReportingSink::runFinished(const RunSummary& summary)
{
    data_.finished = UtcTimeText();
    ForwardingSink::runFinished(summary);
}

nlohmann::json RunReportJson(const nlohmann::json& task, const RunReportData& seen, const FileList& list,
                             const RunSummary& summary, bool dryRun)
{
    using nlohmann::json;
    std::size_t skipped = 0, failed = 0;
    json rows = json::array();
    for (std::size_t index = 0; index < list.size(); ++index) {
        const FileEntry& entry = list.row(index);
        json row{{"path", PathJson(entry.Path)}, {"status", std::string(StatusText(entry.Status))}};
        if (!entry.Checked)
            row["checked"] = false;
        if (const auto changed = seen.changedRows.find(index); changed != seen.changedRows.end()) {
            if (!changed->second.output.empty() && changed->second.output != entry.Path)
                row["result"] = PathJson(changed->second.output);
            if (!changed->second.backup.empty())
                row["backup"] = PathJson(changed->second.backup);
            row["edits"] = changed->second.edits;
            row["replacements"] = changed->second.replacements;
            if (!changed->second.stepReplacements.empty()) {
                json steps = json::array();
                for (const std::optional<std::size_t>& step : changed->second.stepReplacements)
                    steps.push_back(step ? json(*step) : json(nullptr));
                row["stepReplacements"] = std::move(steps);
            }
        }
        if (!entry.Reason.empty())
            row["reason"] = PathJson(entry.Reason);
        skipped += entry.Status == RowStatus::Skipped;
        failed += entry.Status == RowStatus::Failed;
        rows.push_back(std::move(row));
    }
    return json{{"task", task},
                {"dryRun", dryRun},
                {"started", seen.started},
                {"finished", seen.finished},
                {"summary",
                 {{"modified", summary.modified},
                  {"unchanged", summary.unchanged},
                  {"skipped", skipped},
                  {"failed", failed},
                  {"stopped", summary.stopped}}},
                {"rows", rows}};
}
