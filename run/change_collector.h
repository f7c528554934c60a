#pragma once

#include "diff/streaming_diff.h"
#include "platform/file_system.h"
#include "run/run_options.h"
#include "run/run_sink.h"

#include <memory>
#include <optional>
#include <string>

// Gathers what a run hands on of a changed row from its new bytes as they are made,
// so that no capture but Bytes holds the file.
class ChangeCollector {
public:
    // Who counts the stretches changed: the keep-format writer as it writes, or the collector.
    enum class Counter { Writer, Collector };

    ChangeCollector(ChangeCapture capture, const std::string& path, const FileBytes& before, Counter counter);
    ChangeCollector(const ChangeCollector&) = delete;
    ChangeCollector& operator=(const ChangeCollector&) = delete;

    // Whether this capture looks at the new bytes at all.
    bool watches() const { return watches_; }
    void add(std::string_view piece);
    // After the last piece: the change, or none when the diff could not be kept.
    // counted is the writer's count of stretches, when it counted them.
    std::shared_ptr<RowChange> finish(std::optional<std::size_t> counted);
    // Where the change was written, once that is known.
    void placed(const std::string& output, const std::string& backup);

private:
    ChangeCapture capture_;
    std::shared_ptr<RowChange> change_;
    std::shared_ptr<Spool> spool_;
    std::unique_ptr<StreamingUnifiedDiff> diff_;
    bool watches_ = false;
};
