#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// A stretch of a line's code units, [from, to).
struct UnitRange {
    std::size_t from = 0, to = 0;
    bool operator==(const UnitRange&) const = default;
};

// Where two versions of a line differ: the ranges of each that the other lacks.
struct ChangedCharacters {
    std::vector<UnitRange> before, after;
};

// How long the differing middles of two lines (after their common start and end) may be
// for a character-by-character comparison; longer ones are marked as one stretch each.
inline constexpr std::size_t kCharacterDiffUnits = 2000;

// The characters that differ between two versions of a line, as whole words: a change inside
// a word marks the word (as far as 64 characters either way), and between changes an equal run
// shorter than a few characters is marked with them, so a change reads as words, not as
// scattered letters. Their common start and end are never marked. Linear in the lines' length
// plus at most (middleLimit)^2 for the middles.
ChangedCharacters CharactersChanged(std::u16string_view before, std::u16string_view after,
                                    std::size_t middleLimit = kCharacterDiffUnits);
