#pragma once

#include "core/edit_task.h"
#include "core/line_buffer.h"

#include <cstddef>
#include <string>
#include <vector>

// Tells the walk which lines of a byte buffer its step cannot change, without
// decoding them: for a task whose step edits a line only where one of its find
// texts lies in it, a line whose bytes hold none of them is passed over. The find
// texts are encoded once and searched in the file's own bytes, from one occurrence
// to the next, so a file where they are rare costs little more than reading it.
class LineGate {
public:
    LineGate(const LineBuffer& buffer, const EditTask& task);

    // False only when the step at index i is sure to leave the document as it is.
    bool mayChange(const LineBuffer& buffer, std::size_t i);

private:
    bool gated_ = false;
    std::vector<std::string> needles_;  // the find texts in the file's encoding
    std::vector<std::size_t> next_;     // the next occurrence of each at or after searchedFrom_
    std::vector<std::size_t> searchedFrom_;
};

// The find texts without which a line is left alone by the task's step, or none when
// every line may change whatever it holds (the answer's second member is false then).
struct GateTexts {
    std::vector<std::u16string> texts;
    bool gated = false;
};
GateTexts GateTextsOf(const EditTask& task);
