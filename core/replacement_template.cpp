#include "core/replacement_template.h"

#include <algorithm>

namespace {

std::optional<CaseEscape> caseEscapeOf(char16_t letter)
{
    switch (letter) {
    case u'U':
        return CaseEscape::UpperRest;
    case u'L':
        return CaseEscape::LowerRest;
    case u'u':
        return CaseEscape::TitleNext;
    case u'l':
        return CaseEscape::LowerNext;
    case u'E':
        return CaseEscape::End;
    default:
        return std::nullopt;
    }
}

// Where a \Q quote that begins at at ends: behind its \E, or at the end.
std::size_t skipQuote(std::u16string_view text, std::size_t at)
{
    const std::size_t close = text.find(u"\\E", at);
    return close == std::u16string_view::npos ? text.size() : close + 2;
}

// Where a ${...} that opens at at ends: behind the brace that closes it, nested ${
// and escapes counted; at the end when it is not closed (the engine refuses it).
// Case escapes inside, in a ${n:+...:...} text, are left to the engine's own rules.
std::size_t skipBraced(std::u16string_view text, std::size_t at)
{
    std::size_t depth = 0;
    for (std::size_t i = at + 2; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'Q') {
            i = skipQuote(text, i + 2) - 1;
        } else if (text[i] == u'\\') {
            ++i;
        } else if (text[i] == u'$' && i + 1 < text.size() && text[i + 1] == u'{') {
            ++depth;
            ++i;
        } else if (text[i] == u'}') {
            if (depth == 0)
                return i + 1;
            --depth;
        }
    }
    return text.size();
}

// Where the escape whose backslash is at at ends, for every escape but a case one.
std::size_t skipEscape(std::u16string_view text, std::size_t at)
{
    if (at + 1 >= text.size())
        return text.size();
    const char16_t letter = text[at + 1];
    if (letter == u'Q')
        return skipQuote(text, at + 2);
    // \c takes the next character whatever it is, a backslash too.
    if (letter == u'c')
        return std::min(at + 3, text.size());
    if ((letter == u'x' || letter == u'o' || letter == u'N') && at + 2 < text.size() && text[at + 2] == u'{') {
        const std::size_t close = text.find(u'}', at + 3);
        return close == std::u16string_view::npos ? text.size() : close + 1;
    }
    return at + 2;
}

// The swaps perl makes before reading its case escapes.
bool swapsWithNext(CaseEscape escape, std::optional<CaseEscape> next)
{
    return (escape == CaseEscape::LowerRest && next == CaseEscape::TitleNext) ||
           (escape == CaseEscape::UpperRest && next == CaseEscape::LowerNext);
}

}  // namespace

std::vector<TemplatePart> SplitAtCaseEscapes(std::u16string_view replacement)
{
    std::vector<TemplatePart> parts;
    std::size_t runStart = 0;
    std::size_t i = 0;
    auto endRun = [&](std::size_t at) {
        if (at > runStart)
            parts.push_back({runStart, at, std::nullopt});
    };
    while (i < replacement.size()) {
        const char16_t unit = replacement[i];
        if (unit == u'$' && i + 1 < replacement.size()) {
            const char16_t next = replacement[i + 1];
            i = next == u'{' ? skipBraced(replacement, i) : next == u'$' ? i + 2 : i + 1;
            continue;
        }
        if (unit != u'\\') {
            ++i;
            continue;
        }
        const std::optional<CaseEscape> escape =
            i + 1 < replacement.size() ? caseEscapeOf(replacement[i + 1]) : std::nullopt;
        if (!escape) {
            i = skipEscape(replacement, i);
            continue;
        }
        endRun(i);
        const std::optional<CaseEscape> next = i + 3 < replacement.size() && replacement[i + 2] == u'\\'
                                                   ? caseEscapeOf(replacement[i + 3])
                                                   : std::nullopt;
        if (swapsWithNext(*escape, next)) {
            parts.push_back({i + 2, i + 4, next});
            parts.push_back({i, i + 2, escape});
            i += 4;
        } else {
            parts.push_back({i, i + 2, escape});
            i += 2;
        }
        runStart = i;
    }
    endRun(replacement.size());
    return parts;
}
