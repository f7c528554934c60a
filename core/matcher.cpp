/*
 * Finds a literal text through the matcher interface, and works out where a search resumes after a
 * match.
 */
#include "core/matcher.h"

namespace {

// The exact literal, found as the plain search finds it.
class ExactMatcher final : public Matcher {
public:
    explicit ExactMatcher(std::u16string_view text) : text_(text) {}
    std::optional<MatchSpan> find(std::u16string_view line, std::size_t from) override
    {
        // An empty text matches nothing here, whereas the plain string search would report a match
        // at from.
        if (text_.empty() || from > line.size())
            return std::nullopt;
        const std::size_t at = line.find(text_, from);
        if (at == std::u16string_view::npos)
            return std::nullopt;
        return MatchSpan{at, at + text_.size()};
    }
    void appendReplacement(std::u16string_view, std::u16string_view replacement, std::u16string& out) override
    {
        out.append(replacement);
    }

private:
    std::u16string text_;
};

}  // namespace

std::unique_ptr<Matcher> NewExactMatcher(std::u16string_view text)
{
    return std::make_unique<ExactMatcher>(text);
}

std::size_t NextSearchStart(std::u16string_view line, MatchSpan match)
{
    if (match.end > match.begin)
        return match.end;
    // An empty match at 3 resumes at 4, or at 5 if a surrogate pair starts there. At the line's
    // end the result is size + 1, which ends the loop in RewriteEveryMatch.
    const std::size_t at = match.end;
    const bool pair = at + 1 < line.size() && line[at] >= 0xD800 && line[at] <= 0xDBFF && line[at + 1] >= 0xDC00 &&
                      line[at + 1] <= 0xDFFF;
    return at + (pair ? 2 : 1);
}
