#include "run/run_record.h"

#include "run/json_path.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

using nlohmann::json;

constexpr const char* kRecordExtension = ".json";
constexpr std::size_t kStampLength = 24;  // "2026-12-14T12-57-38.123Z"

// A text the record keeps as a JSON string; the writer refuses one that is not UTF-8.
void AppendText(std::string& out, const std::string& text)
{
    if (!AppendJsonString(out, text))
        out += json(text).dump();
}

// An entry's line: what the JSON writer makes of the entry's object, keys in order.
// Built directly, since a run adds one for every file it writes.
std::string EntryLine(const RecordEntry& entry)
{
    std::string line;
    line.reserve(256 + entry.path.size() + entry.output.size() + entry.backup.size());
    line += '{';
    if (!entry.backup.empty()) {
        line += "\"backup\":";
        AppendPathJson(line, entry.backup);
        line += ',';
    }
    line += "\"output\":";
    AppendPathJson(line, entry.output);
    line += ",\"path\":";
    AppendPathJson(line, entry.path);
    if (entry.permissions)
        line += ",\"permissions\":" + std::to_string(*entry.permissions);
    if (entry.replacedExisting)
        line += ",\"replacedExisting\":true";
    line += ",\"row\":" + std::to_string(entry.row);
    line += ",\"sha256After\":";
    AppendText(line, entry.after);
    line += ",\"sha256Before\":";
    AppendText(line, entry.before);
    line += '}';
    return line;
}

std::optional<RecordEntry> EntryFrom(const json& value)
{
    if (!value.is_object() || !value.contains("path") || !value.contains("output"))
        return std::nullopt;
    RecordEntry entry;
    const std::optional<std::string> path = PathFromJson(value["path"]), output = PathFromJson(value["output"]);
    if (!path || !output)
        return std::nullopt;
    entry.path = *path;
    entry.output = *output;
    if (value.contains("backup")) {
        const std::optional<std::string> backup = PathFromJson(value["backup"]);
        if (!backup)
            return std::nullopt;
        entry.backup = *backup;
    }
    entry.before = value.value("sha256Before", "");
    entry.after = value.value("sha256After", "");
    entry.replacedExisting = value.value("replacedExisting", false);
    if (value.contains("row") && !value["row"].is_number_unsigned())
        return std::nullopt;
    entry.row = value.value("row", std::size_t{0});
    if (value.contains("permissions")) {
        if (!value["permissions"].is_number_unsigned())
            return std::nullopt;
        entry.permissions = value["permissions"].get<unsigned>();
    }
    return entry;
}

// Workers write files in any order; a record lists them as the run's list does.
void SortByRow(std::vector<RecordEntry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RecordEntry& a, const RecordEntry& b) { return a.row < b.row; });
}

// A record's text, a piece at a time: each file's entry on a line of its own, as its
// journal line was, so that a run over many files spends no time on the record's layout
// at its end, and its record needs no second copy in memory.
void WriteRecordPieces(const RunRecord& record, const std::vector<std::string_view>& entryLines, const ByteSink& sink)
{
    constexpr std::size_t kPiece = std::size_t(256) << 10;
    std::string piece;
    piece.reserve(kPiece + 4096);
    piece += "{\n  \"files\": [";
    for (std::size_t i = 0; i < entryLines.size(); ++i) {
        piece += i == 0 ? "\n    " : ",\n    ";
        piece += entryLines[i];
        if (piece.size() >= kPiece) {
            sink(piece);
            piece.clear();
        }
    }
    piece += entryLines.empty() ? "]" : "\n  ]";
    if (!record.finished.empty())
        piece += ",\n  \"finished\": " + json(record.finished).dump();
    piece += ",\n  \"started\": " + json(record.started).dump();
    if (record.undone)
        piece += ",\n  \"undone\": true";
    piece += "\n}\n";
    sink(piece);
}

// Replaces the record whole and removes its journal, whose lines it now holds.
IoStatus WriteRecordText(FileSystem& files, const std::string& recordPath, const RunRecord& record,
                         const std::vector<std::string_view>& entryLines)
{
    const IoStatus written = files.replaceFileWith(
        recordPath, [&](const ByteSink& sink) { WriteRecordPieces(record, entryLines, sink); });
    if (written && files.fileExists(JournalPathOf(recordPath)))
        files.deleteFile(JournalPathOf(recordPath));
    return written;
}

// Names the record by the run's time; a second run in the same millisecond takes "-2", "-3"...
std::string FreeRecordPath(FileSystem& files, const std::string& folder, const std::string& started)
{
    std::string stamp = started;
    std::replace(stamp.begin(), stamp.end(), ':', '-');
    std::string path = folder + stamp + kRecordExtension;
    for (int n = 2; files.fileExists(path) || files.fileExists(JournalPathOf(path)); ++n)
        path = folder + stamp + '-' + std::to_string(n) + kRecordExtension;
    return path;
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

RunRecordFolder::RunRecordFolder(FileSystem& files, std::string folder) : files_(files), folder_(std::move(folder)) {}

void RunRecordFolder::runStarted()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    record_ = {};
    record_.started = UtcTimeText();
    lines_.clear();
    blocks_.clear();
    recordPath_.clear();
    journal_.close();
    journalOpen_ = false;
}

void RunRecordFolder::writing(const RecordEntry& entry)
{
    // The line is made and appended outside the lock, which the other workers wait for:
    // the journal takes each append whole, whoever makes it.
    std::string line = EntryLine(entry);
    line += '\n';
    if (!journalOpen_) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (recordPath_.empty()) {
            if (!files_.folderExists(folder_))
                files_.createFolder(folder_);
            recordPath_ = FreeRecordPath(files_, folder_, record_.started);
            WriteRecordText(files_, recordPath_, record_, {});
            journal_.open(JournalPathOf(recordPath_));
            journalOpen_ = true;
        }
    }
    journal_.append(line);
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
}

void RunRecordFolder::runFinished()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (recordPath_.empty())
        return;
    record_.finished = UtcTimeText();
    // Workers write files in any order; a record lists them as the run's list does.
    std::stable_sort(lines_.begin(), lines_.end(), [](const KeptLine& a, const KeptLine& b) { return a.row < b.row; });
    std::vector<std::string_view> entryLines;
    entryLines.reserve(lines_.size());
    for (const KeptLine& line : lines_)
        entryLines.push_back(std::string_view(blocks_[line.block]).substr(line.offset, line.size));
    journal_.close();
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

std::optional<RunRecord> ReadRunRecord(FileSystem& files, const std::string& recordPath, std::string& reason)
{
    std::string bytes;
    if (IoStatus read = files.readFile(recordPath, bytes); !read) {
        reason = read.reason;
        return std::nullopt;
    }
    const json value = json::parse(bytes, nullptr, false);
    if (value.is_discarded() || !value.is_object() || !value.contains("files") || !value["files"].is_array()) {
        reason = "not a run record";
        return std::nullopt;
    }
    RunRecord record;
    record.started = value.value("started", "");
    record.finished = value.value("finished", "");
    record.undone = value.value("undone", false);
    for (const json& file : value["files"]) {
        std::optional<RecordEntry> entry = EntryFrom(file);
        if (!entry) {
            reason = "not a run record";
            return std::nullopt;
        }
        record.entries.push_back(std::move(*entry));
    }
    std::string journal;
    if (files.fileExists(JournalPathOf(recordPath)) && files.readFile(JournalPathOf(recordPath), journal)) {
        std::size_t start = 0;
        // Only whole lines count: the last one may have been cut off by a kill.
        for (std::size_t end; (end = journal.find('\n', start)) != std::string::npos; start = end + 1) {
            const json line = json::parse(journal.substr(start, end - start), nullptr, false);
            if (std::optional<RecordEntry> entry = EntryFrom(line))
                record.entries.push_back(std::move(*entry));
        }
    }
    SortByRow(record.entries);
    return record;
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
