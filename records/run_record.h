#pragma once

#include "platform/append_file.h"
#include "platform/file_system.h"
#include "platform/grouped_appends.h"
#include "platform/new_file.h"
#include "platform/piece_reader.h"
#include "records/record_entry.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Where the driver notes every file it is about to write, so the run can be undone.
// Called from the run's workers: implementations are thread-safe.
class RunRecorder {
public:
    virtual ~RunRecorder() = default;
    // Makes the record before anything is written, so that a run whose record cannot be
    // kept can be refused before it touches a file. Stands for runStarted.
    virtual IoStatus startRecord()
    {
        runStarted();
        return {};
    }
    virtual void runStarted() = 0;
    // Before anything of entry.path is written; entry.row is its place among the run's files.
    virtual void writing(const RecordEntry& entry) = 0;
    // writing, answering whether the entry reached the record: a file whose entry did not
    // would be written without a way back.
    virtual IoStatus noted(const RecordEntry& entry)
    {
        writing(entry);
        return {};
    }
    virtual void runFinished() = 0;
    // Where records are kept, for a message that one cannot be.
    virtual std::string folder() const { return {}; }
};

// Keeps a run's record in a folder ("Runs"). The record file, named by the run's date and
// time, is never half-written: it is replaced whole at the start and the end, and each file
// between is appended to a journal beside it, one JSON line each, that a reader joins to it.
// A killed run thus leaves a record for everything it wrote. Runs started together never
// share a record: each claims its name by making the file, and takes the next name when
// the file is there already.
class RunRecordFolder final : public RunRecorder {
public:
    RunRecordFolder(FileSystem& files, std::string folder, NewFileMaker makeNewFile = CreateNewFile);

    // The folder, the record's name, its first text and its journal, made now: a failure says
    // why no record can be kept, and nothing of the record is left. Without it, the record is
    // made with the first file written, and a failure then goes unsaid.
    IoStatus startRecord() override;
    void runStarted() override;
    void writing(const RecordEntry& entry) override;
    IoStatus noted(const RecordEntry& entry) override;
    // A record started for a run that wrote nothing is removed.
    void runFinished() override;

    std::string folder() const override { return folder_; }
    // The record of the last run, once it is made.
    const std::string& recordPath() const { return recordPath_; }

private:
    void reset();
    IoStatus makeRecord();  // under the lock

    FileSystem& files_;
    std::string folder_;
    NewFileMaker makeNewFile_;
    std::mutex mutex_;
    RunRecord record_;  // the run's times; its files are in lines_
    bool startedEarly_ = false;  // startRecord made the record for this run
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
    AppendFile journal_;  // open from the record's making until the record is whole
    // Entries that come while another worker's entry is being written go in the next write
    // together; each worker still waits for the write of its own entry before its save.
    GroupedAppends journalAppends_{[this](std::string_view bytes) { return journal_.append(bytes); }};
    std::atomic<bool> journalOpen_ = false;  // the record and its journal are set up; read without the lock
};

// Records are small; a file past this is no record, and is not read.
inline constexpr std::uint64_t kMaxRecordBytes = std::uint64_t(1) << 30;
// How a record and its journal are read: pieces of a modest size, kMaxRecordBytes at most each.
inline constexpr PieceLimits kRecordReadLimits{std::size_t(1) << 16, kMaxRecordBytes};

// A record read back.
struct RecordRead {
    enum class Kind {
        Read,
        Unreadable,  // reason
        Damaged,     // the record fails its checksum: nothing of it is to be trusted
    } kind = Kind::Read;
    std::string reason;
    RunRecord record;  // for Read, entries in the run's order
};

// The journal that belongs to a record file.
std::string JournalPathOf(const std::string& recordPath);
// Reads a record and its journal (only regular files within the limits). A journal line cut
// off by a kill is left out; a whole line that is no entry or fails its checksum goes to
// record.damaged.
RecordRead ReadRecordFile(const FileSystem& files, PieceReader& reader, const std::string& recordPath,
                          const PieceLimits& limits = kRecordReadLimits);
// The same through the file system's reads; damaged lines are left out.
std::optional<RunRecord> ReadRunRecord(FileSystem& files, const std::string& recordPath, std::string& reason);
// Writes the record whole (temporary and rename); its journal is removed, or keeps only the
// record's damaged lines.
IoStatus WriteRunRecord(FileSystem& files, const std::string& recordPath, const RunRecord& record);
// The newest record in the folder; none when it holds none.
std::optional<std::string> NewestRunRecord(FileSystem& files, const std::string& folder);
// The current time in UTC, ISO 8601 with milliseconds.
std::string UtcTimeText();
