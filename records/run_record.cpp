#include "records/run_record.h"

#include "records/record_text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

constexpr const char* kRecordExtension = ".json";
constexpr std::size_t kStampLength = 24;  // "2026-12-14T12-57-38.123Z"
constexpr const char* kDamagedRecordReason = "it is damaged: its checksum does not match";

// Workers write files in any order; a record lists them as the run's list does.
void SortByRow(std::vector<RecordEntry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RecordEntry& a, const RecordEntry& b) { return a.row < b.row; });
}

IoStatus ReplaceRecordFile(FileSystem& files, const std::string& recordPath, const RunRecord& record,
                           const std::vector<std::string_view>& entryLines)
{
    return files.replaceFileWith(recordPath, [&](const ByteSink& sink) {
        WriteRecordPieces(record, entryLines, sink);
        return IoStatus{};
    });
}

// Replaces the record whole; its journal, whose lines it now holds, is removed, or keeps
// the damaged lines no record may hold.
IoStatus WriteRecordText(FileSystem& files, const std::string& recordPath, const RunRecord& record,
                         const std::vector<std::string_view>& entryLines)
{
    const IoStatus written = ReplaceRecordFile(files, recordPath, record, entryLines);
    if (!written)
        return written;
    const std::string journal = JournalPathOf(recordPath);
    if (!record.damaged.empty())
        return files.replaceFileWith(journal, [&record](const ByteSink& sink) {
            for (const std::string& line : record.damaged) {
                sink(line);
                sink("\n");
            }
            return IoStatus{};
        });
    if (files.fileExists(journal))
        files.deleteFile(journal);
    return written;
}

std::string RecordPathFor(const std::string& folder, const std::string& started, int n)
{
    std::string stamp = started;
    std::replace(stamp.begin(), stamp.end(), ':', '-');
    return folder + stamp + (n == 1 ? "" : "-" + std::to_string(n)) + kRecordExtension;
}

// Claims a record's name by making its file; a name whose file, or whose journal, is there
// already belongs to another run. A second run in the same millisecond takes "-2", "-3"...
IoStatus ClaimRecordPath(FileSystem& files, const NewFileMaker& makeNewFile, const std::string& folder,
                         const std::string& started, std::string& path)
{
    constexpr int kMaxRecordNames = 10000;
    for (int n = 1; n <= kMaxRecordNames; ++n) {
        path = RecordPathFor(folder, started, n);
        const NewFile made = makeNewFile(path);
        if (made.kind == NewFile::Kind::Failed)
            return IoStatus::Failed("cannot make the run record " + path + ": " + made.reason);
        if (made.kind == NewFile::Kind::Exists)
            continue;
        if (!files.fileExists(JournalPathOf(path)))
            return {};
        files.deleteFile(path);  // a journal left without its record: the name is not free
    }
    path.clear();
    return IoStatus::Failed("no free name for a run record in " + folder);
}

}  // namespace

std::string UtcTimeText()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &seconds);
#else
    gmtime_r(&seconds, &utc);
#endif
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(milliseconds));
    return text;
}

std::string JournalPathOf(const std::string& recordPath) { return recordPath + "l"; }

RunRecordFolder::RunRecordFolder(FileSystem& files, std::string folder, NewFileMaker makeNewFile)
    : files_(files), folder_(std::move(folder)), makeNewFile_(std::move(makeNewFile))
{
}

void RunRecordFolder::reset()
{
    record_ = {};
    record_.started = UtcTimeText();
    lines_.clear();
    blocks_.clear();
    recordPath_.clear();
    journal_.close();
    journalOpen_ = false;
    startedEarly_ = false;
}

IoStatus RunRecordFolder::makeRecord()
{
    if (!files_.folderExists(folder_) && !files_.createFolder(folder_) && !files_.folderExists(folder_))
        return IoStatus::Failed("cannot make the folder of run records " + folder_);
    std::string path;
    if (IoStatus claimed = ClaimRecordPath(files_, makeNewFile_, folder_, record_.started, path); !claimed)
        return claimed;
    // The journal comes first: a replace may leave a moment without the record's file (as
    // Windows' ReplaceFile does), and the journal keeps the name taken through it.
    IoStatus made = journal_.open(JournalPathOf(path));
    if (made)
        made = ReplaceRecordFile(files_, path, record_, {});
    if (!made) {
        journal_.close();
        files_.deleteFile(JournalPathOf(path));
        files_.deleteFile(path);
        return IoStatus::Failed("cannot write the run record " + path + ": " + made.reason);
    }
    recordPath_ = path;
    journalOpen_ = true;
    return {};
}

IoStatus RunRecordFolder::startRecord()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    reset();
    IoStatus made = makeRecord();
    startedEarly_ = made.ok;
    return made;
}

void RunRecordFolder::runStarted()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!startedEarly_)
        reset();
}

void RunRecordFolder::writing(const RecordEntry& entry) { noted(entry); }

IoStatus RunRecordFolder::noted(const RecordEntry& entry)
{
    // The line is made and appended outside the lock, which the other workers wait for:
    // the journal takes each append whole, whoever makes it. Lines that come while one is
    // being written go out in one write, each caller waiting for the write that holds its
    // line: an entry is in the journal before its file is saved.
    std::string line = EntryLine(entry);
    line += '\n';
    if (!journalOpen_) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!journalOpen_)
            if (IoStatus made = makeRecord(); !made)
                return made;
    }
    const IoStatus appended = journalAppends_.append(line);
    line.pop_back();
    constexpr std::size_t kBlockSize = std::size_t(1) << 20;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < line.size()) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(kBlockSize, line.size()));
    }
    std::string& block = blocks_.back();
    lines_.push_back({entry.row, blocks_.size() - 1, block.size(), line.size()});
    block += line;
    return appended ? appended : IoStatus::Failed("cannot add to the run record " + recordPath_ + ": " + appended.reason);
}

void RunRecordFolder::runFinished()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    startedEarly_ = false;
    if (recordPath_.empty())
        return;
    journal_.close();
    journalOpen_ = false;
    if (lines_.empty()) {
        files_.deleteFile(JournalPathOf(recordPath_));
        files_.deleteFile(recordPath_);
        recordPath_.clear();
        return;
    }
    record_.finished = UtcTimeText();
    std::stable_sort(lines_.begin(), lines_.end(), [](const KeptLine& a, const KeptLine& b) { return a.row < b.row; });
    std::vector<std::string_view> entryLines;
    entryLines.reserve(lines_.size());
    for (const KeptLine& line : lines_)
        entryLines.push_back(std::string_view(blocks_[line.block]).substr(line.offset, line.size));
    WriteRecordText(files_, recordPath_, record_, entryLines);
    lines_.clear();
    blocks_.clear();
}

IoStatus WriteRunRecord(FileSystem& files, const std::string& recordPath, const RunRecord& record)
{
    std::vector<std::string> lines;
    lines.reserve(record.entries.size());
    for (const RecordEntry& entry : record.entries)
        lines.push_back(EntryLine(entry));
    return WriteRecordText(files, recordPath, record, std::vector<std::string_view>(lines.begin(), lines.end()));
}

namespace {

IoStatus ReadBounded(PieceReader& reader, const std::string& path, const PieceLimits& limits, std::string& bytes)
{
    bytes.clear();
    return reader.read(path, limits, [&bytes](std::string_view piece) { bytes += piece; });
}

// Joins the journal's whole lines to the record. A line must stand against its check as
// the record does: a checked record's lines carry checks, an older one's none.
void JoinJournal(std::string_view journal, RunRecord& record)
{
    const CheckState expected = record.checked ? CheckState::Passed : CheckState::Absent;
    std::size_t start = 0;
    // Only whole lines count: the last one may have been cut off by a kill.
    for (std::size_t end; (end = journal.find('\n', start)) != std::string_view::npos; start = end + 1) {
        const std::string_view line = journal.substr(start, end - start);
        ReadEntry read = EntryFromLine(line);
        if (read.entry && read.check == expected)
            record.entries.push_back(std::move(*read.entry));
        else
            record.damaged.emplace_back(line);
    }
}

}  // namespace

RecordRead ReadRecordFile(const FileSystem& files, PieceReader& reader, const std::string& recordPath,
                          const PieceLimits& limits)
{
    RecordRead read;
    std::string bytes;
    if (IoStatus status = ReadBounded(reader, recordPath, limits, bytes); !status) {
        read.kind = RecordRead::Kind::Unreadable;
        read.reason = status.reason;
        return read;
    }
    RecordText text = RecordFromText(bytes);
    if (text.kind != RecordText::Kind::Read) {
        read.kind = text.kind == RecordText::Kind::Damaged ? RecordRead::Kind::Damaged : RecordRead::Kind::Unreadable;
        read.reason = text.kind == RecordText::Kind::Damaged ? kDamagedRecordReason : "not a run record";
        return read;
    }
    read.record = std::move(text.record);
    const std::string journalPath = JournalPathOf(recordPath);
    if (files.fileExists(journalPath)) {
        if (IoStatus status = ReadBounded(reader, journalPath, limits, bytes); !status) {
            read.kind = RecordRead::Kind::Unreadable;
            read.reason = "its journal " + journalPath + ": " + status.reason;
            return read;
        }
        JoinJournal(bytes, read.record);
    }
    SortByRow(read.record.entries);
    return read;
}

std::optional<RunRecord> ReadRunRecord(FileSystem& files, const std::string& recordPath, std::string& reason)
{
    FileSystemPieceReader reader(files);
    RecordRead read = ReadRecordFile(files, reader, recordPath);
    if (read.kind != RecordRead::Kind::Read) {
        reason = read.reason;
        return std::nullopt;
    }
    read.record.damaged.clear();
    return std::move(read.record);
}

std::optional<std::string> NewestRunRecord(FileSystem& files, const std::string& folder)
{
    std::optional<std::string> newest;
    std::string newestKey;
    for (const FolderEntry& entry : files.listFolder(folder)) {
        const std::string& name = entry.name;
        if (entry.isFolder || name.size() <= 5 || name.compare(name.size() - 5, 5, kRecordExtension) != 0)
            continue;
        // The time stamp sorts as text; "-2" and later runs of one millisecond follow it in number order.
        const std::string base = name.substr(0, name.size() - 5);
        const std::size_t dash = std::min(base.size(), kStampLength);
        const std::string number = dash < base.size() ? base.substr(dash + 1) : "1";
        const std::string key = base.substr(0, dash) + std::string(12 - std::min<std::size_t>(12, number.size()), '0') + number;
        if (!newest || key > newestKey) {
            newest = folder + name;
            newestKey = key;
        }
    }
    return newest;
}
