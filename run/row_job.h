#pragma once

#include "core/edit_task.h"
#include "core/task_finds.h"
#include "core/walk_state.h"
#include "platform/file_system.h"
#include "document/document_io.h"
#include "run/approved_change.h"
#include "run/load_text.h"
#include "run/messages.h"
#include "run/output_files.h"
#include "run/run_options.h"
#include "run/run_sink.h"

#include <map>
#include <memory>
#include <string>

// How one row's work meets the rows before it in the list: outputs are named in
// list order, and failure questions are answered in list order.
class RowGate {
public:
    virtual ~RowGate() = default;
    // The row's file is there and was read, or failed to be.
    virtual void started() {}
    // Waits until every earlier row whose outputs may take the row's names has named them;
    // answers which names are taken.
    virtual NameTaken beginNaming() = 0;
    // A name this row will write, so that later rows avoid it.
    virtual void reserve(const std::string& path) = 0;
    virtual void endNaming() = 0;
    virtual Answer ask(const FileFailure& failure) = 0;
    // The walk ran past the matcher's limits: asked as a failure unless the gate tells it otherwise.
    virtual Answer walkFailed(const FileFailure& failure) { return ask(failure); }
    // Whether the row may still write its file: false once the run is stopping. Asked before
    // the first write and again before each copy or new content takes its place; it waits
    // while the run is held or an earlier row's question is open.
    virtual bool mayWrite() = 0;
};

// What became of one row.
struct RowOutcome {
    enum class Kind {
        Missing,    // the file is gone: the row keeps its status
        Abandoned,  // the run stopped before the row was written: it keeps its status and is not counted
        Done,
    } kind = Kind::Done;
    RowStatus status = RowStatus::Unchanged;
    std::string reason;
    std::shared_ptr<const RowChange> change;  // when the run captures changes and the row changed
    std::string output;                       // where a changed row's edit was written
    bool madeWritable = false;                // a read-only original written over, writable since

    static RowOutcome ended(Kind kind)
    {
        RowOutcome outcome;
        outcome.kind = kind;
        return outcome;
    }
    static RowOutcome done(RowStatus status, std::string reason = {})
    {
        RowOutcome outcome;
        outcome.status = status;
        outcome.reason = std::move(reason);
        return outcome;
    }
};

class RunRecorder;

// Everything one row's work reads, shared by every row of a run.
struct RowContext {
    FileSystem& files;
    const EditTask& task;
    const std::string& runBackupFolder;
    const CompiledTaskFinds* finds = nullptr;  // the task's find texts, compiled once for every row
    RunOptions options;
    RunRecorder* recorder = nullptr;  // told of every file before it is written
    // XXH3-128 of files as a review saw them: a file that differs now fails instead of being edited.
    const std::map<std::string, std::string>* expectedContent = nullptr;
    // Bytes a review approved for some files (path -> the bytes to write): such a file is not
    // walked, and a run writes them as it writes an edit, with its backup and record, and
    // reports the replacements the review counted in them.
    const std::map<std::string, ApprovedChange>* approvedBytes = nullptr;
};

// Takes the file of one row, the run's row-th, through the stages of a run: load, walk,
// then in a dry run capture, else name its outputs and write them, noting each in the record.
RowOutcome ProcessRow(const RowContext& context, std::size_t row, const std::string& path, WalkHost& host,
                      RowGate& gate);
