#pragma once

#include "platform/separator_style.h"
#include "records/record_entry.h"

#include <optional>
#include <string>
#include <vector>

// Whether a record's entries are ones a run can make. A checksum shows damage, not a record
// written anew by hand; these checks hold an entry to what a run writes, so that undo never
// acts on a file no run of this program could have written.

// Why no run makes this entry; none when one can.
std::optional<std::string> EntryShapeFault(const RecordEntry& entry, SeparatorStyle style = NativeSeparatorStyle());
// The same for each of a record's entries, taken with the others: a run writes each path and
// each output once, and never makes one file's result over another's original.
std::vector<std::optional<std::string>> RecordShapeFaults(const std::vector<RecordEntry>& entries,
                                                          SeparatorStyle style = NativeSeparatorStyle());
