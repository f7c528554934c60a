#pragma once

#include "core/document_find.h"

#include <cstddef>
#include <string_view>

// The part of a found line that is shown of one match: a line longer than a screen is shown
// around the match, not whole.
struct MatchExcerpt {
    std::string_view text;   // a part of the line, cut between UTF-8 characters
    ByteSpan match;          // the match within text
    bool cutBefore = false;  // the line goes on before text
    bool cutAfter = false;   // and after it
};

// At most width bytes of line around match, the match centred where the line lets it be;
// a match longer than width is shown from its start. A character is never cut in two, so
// the text may be up to three bytes shorter than width.
MatchExcerpt ExcerptAround(std::string_view line, ByteSpan match, std::size_t width);
