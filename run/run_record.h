#pragma once

#include "platform/append_file.h"
#include "platform/file_system.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// One file a run wrote, noted before it was written.
struct RecordEntry {
    std::string path;          // the file the run edited
    std::string output;        // where the edit went: path itself, or a result in the results folder
    std::string backup;        // the copy of the original; empty when none was made
    std::string before;        // SHA-256 of the original
    std::string after;         // SHA-256 of what the run wrote
    bool replacedExisting = false;  // output was a file that stood there before the run
    std::size_t row = 0;            // the file's place among the run's files, which the record keeps
    // The original's permission bits before the run (a save may have to make it writable first).
    std::optional<unsigned> permissions = std::nullopt;
    bool operator==(const RecordEntry&) const = default;
};

// What a run record holds.
struct RunRecord {
    std::string started, finished;  // UTC, ISO 8601; finished is empty for a run that never ended
    bool undone = false;
    std::vector<RecordEntry> entries;
};

// Where the driver notes every file it is about to write, so the run can be undone.
// Called from the run's workers: implementations are thread-safe.
class RunRecorder {
public:
    virtual ~RunRecorder() = default;
    virtual void runStarted() = 0;
    // Before anything of entry.path is written; entry.row is its place among the run's files.
    virtual void writing(const RecordEntry& entry) = 0;
    virtual void runFinished() = 0;
};

// Keeps a run's record in a folder ("Runs"). The record file, named by the run's
// date and time, appears with the first file written, never half-written: it is
// replaced whole at the start and the end, and each file between is appended to a
// journal beside it, one JSON line each, that a reader joins to it. A killed run thus
// leaves a record for everything it wrote.
class RunRecordFolder final : public RunRecorder {
public:
    RunRecordFolder(FileSystem& files, std::string folder);

    void runStarted() override;
    void writing(const RecordEntry& entry) override;
    void runFinished() override;

    // The record of the last run, once it has written a file.
    const std::string& recordPath() const { return recordPath_; }

private:
    FileSystem& files_;
    std::string folder_;
    std::mutex mutex_;
    RunRecord record_;  // the run's times; its files are in lines_
    // Each file's entry as journalled, kept for the whole record: the lines are copied into
    // large blocks, since a run over many files adds one for every file.
    struct KeptLine {
        std::size_t row;
        std::size_t block;
        std::size_t offset;
        std::size_t size;
    };
    std::vector<std::string> blocks_;
    std::vector<KeptLine> lines_;
    std::string recordPath_;
    AppendFile journal_;  // open from the first file written until the record is whole
    std::atomic<bool> journalOpen_ = false;  // the record and its journal are set up; read without the lock
};

// The journal that belongs to a record file.
std::string JournalPathOf(const std::string& recordPath);
// Reads a record and its journal, entries in the run's order; a journal line cut off
// by a kill is left out.
std::optional<RunRecord> ReadRunRecord(FileSystem& files, const std::string& recordPath, std::string& reason);
// Writes the record whole (temporary and rename) and removes its journal.
IoStatus WriteRunRecord(FileSystem& files, const std::string& recordPath, const RunRecord& record);
// The newest record in the folder; none when it holds none.
std::optional<std::string> NewestRunRecord(FileSystem& files, const std::string& folder);
// The current time in UTC, ISO 8601 with milliseconds.
std::string UtcTimeText();
