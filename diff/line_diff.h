#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// A stretch where two line sequences differ: lines [beforeStart, beforeEnd) of the
// first are replaced by lines [afterStart, afterEnd) of the second.
struct ChangeBlock {
    std::size_t beforeStart = 0, beforeEnd = 0;
    std::size_t afterStart = 0, afterEnd = 0;
    bool operator==(const ChangeBlock&) const = default;
};

// The shortest edit between two line sequences, as change blocks in order.
// Cost: linear in the lines plus (lines between the first and last change) x
// (number of changed lines), so a big file with few changes stays fast.
std::vector<ChangeBlock> DiffLines(const std::vector<std::string_view>& before,
                                   const std::vector<std::string_view>& after);
