#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// A case escape of a replacement: \U, \L, \u, \l or \E.
enum class CaseEscape { UpperRest, LowerRest, TitleNext, LowerNext, End };

// One part of a replacement in PCRE2's extended syntax: a run of it for the engine
// to expand, or a case escape. begin and end are offsets into the replacement.
struct TemplatePart {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::optional<CaseEscape> escape;
};

// The replacement cut at its case escapes, read as the engine reads it: a backslash
// takes the next character with it (\\U is a backslash and a U), \Q...\E and ${...}
// are kept whole; as in perl, \L\u is read as \u\L and \U\l as \l\U. Runs are
// never empty; the parts cover the replacement in order but for those swaps.
std::vector<TemplatePart> SplitAtCaseEscapes(std::u16string_view replacement);
