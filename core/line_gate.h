#pragma once

#include "core/edit_task.h"
#include "core/find_scan.h"
#include "core/line_buffer.h"
#include "core/literal_stretch_replace.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Tells the walk which lines of a byte buffer its step cannot change, without
// decoding them: for a task whose step edits a line only where one of its find
// texts lies in it, a line whose bytes hold none of them is passed over. The find
// texts are encoded once and searched in the file's own bytes, from one occurrence
// to the next, so a file where they are rare costs little more than reading it.
// The find texts are searched a window of bytes at a time, so that the walk that
// splits and writes them next finds them still in the cache.
// A big file's find texts are searched ahead of the walk on other threads, where its
// run gives it more than one (see FindScan); the gate then answers from their places.
inline constexpr std::size_t kGateWindowBytes = 1 << 18;

// Tests make the sizes small so that inputs cross their edges.
struct GateSettings {
    GateSettings(std::size_t window = kGateWindowBytes, FindScanSettings scanSettings = {},
                 LiteralStretchSettings stretchSettings = {})
        : windowBytes(window), scan(scanSettings), stretches(stretchSettings)
    {
    }
    std::size_t windowBytes;
    FindScanSettings scan;
    LiteralStretchSettings stretches;  // read by the walk: replaced straight in the file's bytes
};

class LineGate {
public:
    LineGate(const LineBuffer& buffer, const EditTask& task, const GateSettings& settings = {});

    // False only when the step at index i is sure to leave the document as it is.
    bool mayChange(const LineBuffer& buffer, std::size_t i);
    // Whether the gate knows which lines no step changes, so that a walk may pass them over in bulk.
    bool passesLines() const { return gated_; }
    // For lines of the file's own bytes from `from` (the start of a line whose text ends at
    // lineEnd) on: where the first line that may change starts (a line's start, or the end of
    // the bytes). Every line before it holds none of the find texts; `from` when the line
    // there may hold one.
    std::size_t quietLinesEnd(const LineBuffer& buffer, std::size_t from, std::size_t lineEnd);
    // For a gate on one find text: where it first starts at or after from and ends by limit.
    bool onOneText() const { return gated_ && finds_.size() == 1; }
    std::optional<std::size_t> nextOccurrence(const LineBuffer& buffer, std::size_t from, std::size_t limit);

private:
    // What is known of one find text's place in the file's bytes.
    struct Search {
        std::string needle;  // the find text in the file's encoding
        std::size_t index = 0;  // of the needle among the scan's
        std::size_t from = 0;  // the search started here
        bool found = false;
        std::size_t at = 0;  // found: the first occurrence at or after from
        std::size_t to = 0;  // not found: no occurrence starts in [from, to)
    };
    // Starts the search afresh at from, one window on.
    void searchFrom(Search& find, std::string_view bytes, std::size_t from);
    // Goes on one window behind find.to, keeping what is known of [from, to).
    void searchOn(Search& find, std::string_view bytes);
    bool mayHold(Search& find, std::string_view bytes, std::size_t lineStart, std::size_t lineEnd);
    // Where find may first start at or after from: no occurrence starts in [from, answer).
    std::size_t firstPossible(Search& find, std::string_view bytes, std::size_t from);

    std::size_t windowBytes_;
    bool gated_ = false;
    std::vector<Search> finds_;
    std::unique_ptr<FindScan> scan_;  // a big file's, searched ahead on other threads
};

// The find texts without which a line is left alone by the task's step, or none when
// every line may change whatever it holds (the answer's second member is false then).
struct GateTexts {
    std::vector<std::u16string> texts;
    bool gated = false;
};
GateTexts GateTextsOf(const EditTask& task);
