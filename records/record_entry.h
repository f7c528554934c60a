#pragma once

#include "records/content_hash.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One file a run wrote, noted before it was written.
struct RecordEntry {
    std::string path;          // the file the run edited
    std::string output;        // where the edit went: path itself, or a result in the results folder
    std::string backup;        // the copy of the original; empty when none was made
    std::string before;        // the hash of the original
    std::string after;         // the hash of what the run wrote
    bool replacedExisting = false;  // output was a file that stood there before the run
    std::size_t row = 0;            // the file's place among the run's files, which the record keeps
    // The original's permission bits before the run (a save may have to make it writable first).
    std::optional<unsigned> permissions = std::nullopt;
    // The kind of before and after: an entry that names none holds SHA-256, as every
    // record did before a run took XXH3-128.
    ContentHashKind hash = ContentHashKind::Sha256;
    bool undone = false;  // an undo put this file back (or found it so) and need not touch it again
    bool operator==(const RecordEntry&) const = default;
};

// What a run record holds.
struct RunRecord {
    std::string started, finished;  // UTC, ISO 8601; finished is empty for a run that never ended
    // Every file is undone. Records written before files were marked one by one say so for the run.
    bool undone = false;
    bool checked = false;  // written with checksums over the record and each of its lines
    std::vector<RecordEntry> entries;
    // Journal lines that fail their checksum, as read: nothing of them is acted on, and a
    // rewrite of the record keeps them.
    std::vector<std::string> damaged;
};
