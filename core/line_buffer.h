#pragma once

#include "core/gap_vector.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The document being edited: lines without terminators, plus whether the text
// ended with a line break. Edits near the last edited index cost O(1) amortised.
class LineBuffer {
public:
    LineBuffer() = default;
    LineBuffer(std::vector<std::u16string> lines, bool endsWithBreak);

    std::size_t count() const { return lines_.size(); }
    const std::u16string& line(std::size_t i) const { return lines_[i]; }
    bool EndsWithBreak() const { return endsWithBreak_; }

    void setLine(std::size_t i, std::u16string text);
    // The following lines move up; removing the last line of several sets EndsWithBreak.
    void removeLine(std::size_t i);
    // i equal to count() appends; i greater than count() inserts nothing.
    void insertLine(std::size_t i, std::u16string text);
    void clear();

    std::vector<std::u16string> lines() const;

private:
    GapVector<std::u16string> lines_;
    bool endsWithBreak_ = false;
};
