#include "records/record_text.h"

#include "platform/sha256.h"
#include "records/json_path.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace {

using nlohmann::json;

constexpr const char* kCheckKey = "check";
constexpr std::array kEntryKeys = {"backup",      "check",        "output",      "path",        "permissions",
                                   "replacedExisting", "row", "sha256After", "sha256Before", "undone",
                                   "xxh128After", "xxh128Before"};
constexpr std::array kRecordKeys = {"check", "files", "finished", "started", "undone"};

// The keys of an entry's digests name their kind, so that a record written before runs
// took XXH3-128 reads as it always did, and an entry never holds digests of two kinds.
struct DigestKeys {
    const char* before;
    const char* after;
};
constexpr DigestKeys KeysOf(ContentHashKind kind)
{
    return kind == ContentHashKind::Sha256 ? DigestKeys{"sha256Before", "sha256After"}
                                           : DigestKeys{"xxh128Before", "xxh128After"};
}

// A text the record keeps as a JSON string; the writer refuses one that is not UTF-8.
void AppendText(std::string& out, const std::string& text)
{
    if (!AppendJsonString(out, text))
        out += json(text).dump();
}

template <std::size_t N>
bool OnlyKeys(const json& value, const std::array<const char*, N>& keys)
{
    for (const auto& item : value.items()) {
        const std::string& key = item.key();
        if (std::find_if(keys.begin(), keys.end(), [&key](const char* known) { return key == known; }) == keys.end())
            return false;
    }
    return true;
}

bool IsStringOrAbsent(const json& value, const char* key) { return !value.contains(key) || value[key].is_string(); }
bool IsFlagOrAbsent(const json& value, const char* key) { return !value.contains(key) || value[key].is_boolean(); }
bool IsCountOrAbsent(const json& value, const char* key)
{
    return !value.contains(key) || value[key].is_number_unsigned();
}

// Takes the check out of value and answers how the rest stands against it.
CheckState TakeCheck(json& value)
{
    if (!value.contains(kCheckKey))
        return CheckState::Absent;
    const json check = value[kCheckKey];
    value.erase(kCheckKey);
    return check.is_string() && check.get<std::string>() == Sha256Hex(value.dump()) ? CheckState::Passed
                                                                                    : CheckState::Failed;
}

ReadEntry EntryFromValue(json value)
{
    ReadEntry read;
    if (!value.is_object() || !OnlyKeys(value, kEntryKeys))
        return read;
    read.check = TakeCheck(value);
    const auto holds = [&value](ContentHashKind kind) {
        return value.contains(KeysOf(kind).before) || value.contains(KeysOf(kind).after);
    };
    if (holds(ContentHashKind::Sha256) && holds(ContentHashKind::Xxh128))
        return read;
    const ContentHashKind kind = holds(ContentHashKind::Xxh128) ? ContentHashKind::Xxh128 : ContentHashKind::Sha256;
    const DigestKeys keys = KeysOf(kind);
    if (!value.contains("path") || !value.contains("output") || !IsStringOrAbsent(value, keys.before) ||
        !IsStringOrAbsent(value, keys.after) || !IsFlagOrAbsent(value, "replacedExisting") ||
        !IsFlagOrAbsent(value, "undone") || !IsCountOrAbsent(value, "row") || !IsCountOrAbsent(value, "permissions"))
        return read;
    const std::optional<std::string> path = PathFromJson(value["path"]), output = PathFromJson(value["output"]);
    if (!path || !output)
        return read;
    RecordEntry entry;
    entry.path = *path;
    entry.output = *output;
    if (value.contains("backup")) {
        const std::optional<std::string> backup = PathFromJson(value["backup"]);
        if (!backup)
            return read;
        entry.backup = *backup;
    }
    entry.hash = kind;
    entry.before = value.value(keys.before, "");
    entry.after = value.value(keys.after, "");
    entry.replacedExisting = value.value("replacedExisting", false);
    entry.undone = value.value("undone", false);
    entry.row = value.value("row", std::size_t{0});
    if (value.contains("permissions")) {
        const std::uint64_t bits = value["permissions"].get<std::uint64_t>();
        if (bits > 07777)
            return read;
        entry.permissions = static_cast<unsigned>(bits);
    }
    read.entry = std::move(entry);
    return read;
}

// The record as the JSON writer makes it, without its check: what the check is taken of.
std::string CompactTail(const RunRecord& record)
{
    std::string tail = "]";
    if (!record.finished.empty())
        tail += ",\"finished\":" + json(record.finished).dump();
    tail += ",\"started\":" + json(record.started).dump();
    if (record.undone)
        tail += ",\"undone\":true";
    return tail + "}";
}

std::string RecordCheck(const RunRecord& record, const std::vector<std::string_view>& entryLines)
{
    Sha256 hash;
    hash.add("{\"files\":[");
    for (std::size_t i = 0; i < entryLines.size(); ++i) {
        if (i != 0)
            hash.add(",");
        hash.add(entryLines[i]);
    }
    hash.add(CompactTail(record));
    return hash.hex();
}

}  // namespace

std::string EntryLine(const RecordEntry& entry)
{
    // Built directly, since a run adds one for every file it writes. The check's key sorts
    // after "backup" and before every other key.
    std::string head = "{";
    if (!entry.backup.empty()) {
        head += "\"backup\":";
        AppendPathJson(head, entry.backup);
        head += ',';
    }
    std::string tail;
    tail.reserve(256 + entry.path.size() + entry.output.size());
    tail += "\"output\":";
    AppendPathJson(tail, entry.output);
    tail += ",\"path\":";
    AppendPathJson(tail, entry.path);
    if (entry.permissions)
        tail += ",\"permissions\":" + std::to_string(*entry.permissions);
    if (entry.replacedExisting)
        tail += ",\"replacedExisting\":true";
    tail += ",\"row\":" + std::to_string(entry.row);
    const DigestKeys keys = KeysOf(entry.hash);
    const auto appendDigests = [&] {
        tail += ",\"" + std::string(keys.after) + "\":";
        AppendText(tail, entry.after);
        tail += ",\"" + std::string(keys.before) + "\":";
        AppendText(tail, entry.before);
    };
    // In the writer's key order: "sha256..." sorts before "undone", "xxh128..." after it.
    if (entry.hash == ContentHashKind::Sha256)
        appendDigests();
    if (entry.undone)
        tail += ",\"undone\":true";
    if (entry.hash == ContentHashKind::Xxh128)
        appendDigests();
    tail += '}';
    Sha256 hash;
    hash.add(head);
    hash.add(tail);
    return head + "\"check\":\"" + hash.hex() + "\"," + tail;
}

ReadEntry EntryFromLine(std::string_view line)
{
    json value = json::parse(line, nullptr, false);
    if (value.is_discarded())
        return {};
    return EntryFromValue(std::move(value));
}

void WriteRecordPieces(const RunRecord& record, const std::vector<std::string_view>& entryLines, const ByteSink& sink)
{
    // Each file's entry on a line of its own, as its journal line was, so that a run over many
    // files spends no time on the record's layout at its end and needs no second copy of it.
    constexpr std::size_t kPiece = std::size_t(256) << 10;
    std::string piece;
    piece.reserve(kPiece + 4096);
    piece += "{\n  \"check\": \"" + RecordCheck(record, entryLines) + "\",\n  \"files\": [";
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

RecordText RecordFromText(std::string_view text)
{
    RecordText read;
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        read.kind = RecordText::Kind::NotARecord;
        return read;
    }
    const CheckState check = TakeCheck(value);
    if (check == CheckState::Failed) {
        read.kind = RecordText::Kind::Damaged;
        return read;
    }
    if (!OnlyKeys(value, kRecordKeys) || !value.contains("files") || !value["files"].is_array() ||
        !IsStringOrAbsent(value, "started") || !IsStringOrAbsent(value, "finished") || !IsFlagOrAbsent(value, "undone")) {
        read.kind = RecordText::Kind::NotARecord;
        return read;
    }
    RunRecord& record = read.record;
    record.checked = check == CheckState::Passed;
    record.started = value.value("started", "");
    record.finished = value.value("finished", "");
    record.undone = value.value("undone", false);
    for (json& file : value["files"]) {
        ReadEntry entry = EntryFromValue(std::move(file));
        if (!entry.entry) {
            read.kind = RecordText::Kind::NotARecord;
            return read;
        }
        // Lines with checks in a record without one: its check was taken out.
        const CheckState expected = record.checked ? CheckState::Passed : CheckState::Absent;
        if (entry.check != expected) {
            read.kind = RecordText::Kind::Damaged;
            return read;
        }
        record.entries.push_back(std::move(*entry.entry));
    }
    return read;
}
