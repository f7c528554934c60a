#pragma once

#include "platform/file_system.h"
#include "records/record_entry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A run record's text. The record and each of its entries carry a "check": the SHA-256 of
// what the JSON writer makes of the object without it, so any change to a record by hand
// or by damage is seen. It guards against damage, not forgery: whoever can write the
// record can write a new check, which is why undo also checks what each entry says.

// An entry's line, keys in order as the JSON writer orders them, its check included.
std::string EntryLine(const RecordEntry& entry);

// What a line or a record read back is.
enum class CheckState {
    Passed,
    Absent,  // written before records were checked
    Failed,
};

// The entry a line's text gives, and how it stands against its check; none when the text
// is not an entry (not JSON, a key an entry never has, a value of the wrong type).
struct ReadEntry {
    std::optional<RecordEntry> entry;
    CheckState check = CheckState::Failed;
};
ReadEntry EntryFromLine(std::string_view line);

// The record's text, a piece at a time, with its check. entryLines are EntryLine's.
void WriteRecordPieces(const RunRecord& record, const std::vector<std::string_view>& entryLines, const ByteSink& sink);

// A record's text read back.
struct RecordText {
    enum class Kind { Read, NotARecord, Damaged } kind = Kind::Read;
    RunRecord record;  // for Read: its times, marks and entries (damaged holds none yet)
};
RecordText RecordFromText(std::string_view text);
