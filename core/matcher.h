#pragma once

#include "core/match_options.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

// A match as offsets into the line: [begin, end).
struct MatchSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// A match that ran past the engine's limits, or a replacement it could not expand.
// Thrown inside the walk only; the walk turns it into the failure of the file.
class MatchFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One find text ready to search lines. A matcher keeps scratch space for the match it
// found last, so each walk has its own; the compiled pattern behind it is shared.
// Lines are UTF-16 today; a matcher over the file's own bytes will join this one.
class Matcher {
public:
    virtual ~Matcher() = default;
    // The first match that begins at or after from; the text before from still counts
    // for look-behinds, word edges and anchors.
    virtual std::optional<MatchSpan> find(std::u16string_view line, std::size_t from) = 0;
    // Appends what replaces the match last found in line: the replacement itself for a
    // literal find, the replacement with its group references expanded for a pattern.
    virtual void appendReplacement(std::u16string_view line, std::u16string_view replacement,
                                   std::u16string& out) = 0;
};

// Why a pattern does not compile: the 1-based position in the box's text and the reason.
struct PatternError {
    std::size_t position = 0;
    std::string reason;
};

// A compiled find text; immutable, so one run shares it between walks.
class CompiledFind {
public:
    virtual ~CompiledFind() = default;
    virtual std::unique_ptr<Matcher> newMatcher() const = 0;
    // Why replacement cannot stand for a match of this find (a bad group reference or
    // escape), checked before any line is read; nothing for a literal find.
    virtual std::optional<PatternError> replacementError(std::u16string_view replacement) const
    {
        (void)replacement;
        return std::nullopt;
    }
};

using CompileResult = std::variant<std::shared_ptr<const CompiledFind>, PatternError>;

// How far one match of a pattern may go before it fails its file. A runaway match ends
// within a second; the compiled matcher's stack starts small and doubles while a match
// needs more (a group repeated along a line of megabytes, some 32 bytes a repetition), up
// to about what a match within the steps can need.
struct PatternLimits {
    std::uint32_t steps = 5'000'000;
    std::uint32_t depth = 100'000;
    std::uint32_t heapKiB = 64 * 1024;
    std::size_t firstStackBytes = std::size_t{1} << 20;
    std::size_t mostStackBytes = std::size_t{256} << 20;
};

// Compiles text with options. It is a pattern when options.RegularExpression and
// patternAllowed, otherwise a literal. Answers a null find for an exact literal
// (case kept, no word edges): callers then keep their plain search.
CompileResult CompileFind(std::u16string_view text, const MatchOptions& options, bool patternAllowed,
                          const PatternLimits& limits = {});

// An exact literal as a matcher, for the edits that need one even for a plain find.
std::unique_ptr<Matcher> NewExactMatcher(std::u16string_view text);

// Where the search goes on after a match: behind it, or one character (a whole
// surrogate pair) behind an empty one, so that the walk along a line always advances.
std::size_t NextSearchStart(std::u16string_view line, MatchSpan match);

// Rewrites line into out, every match from the left, without overlap, written by
// appendFor(match, out) in its place; answers how many matched, 0 with out untouched.
template <typename AppendFor>
std::size_t RewriteEveryMatch(Matcher& matcher, std::u16string_view line, std::u16string& out, AppendFor appendFor)
{
    std::size_t done = 0;
    std::size_t found = 0;
    for (std::size_t from = 0; from <= line.size(); ++found) {
        const std::optional<MatchSpan> match = matcher.find(line, from);
        if (!match)
            break;
        if (found == 0) {
            out.clear();
            out.reserve(line.size() + 16);
        }
        out.append(line, done, match->begin - done);
        appendFor(*match, out);
        from = NextSearchStart(line, *match);
        // The character an empty match stepped over stays as it was.
        done = match->begin == match->end ? std::min(from, line.size()) : match->end;
        out.append(line.substr(std::min(match->end, done), done - std::min(match->end, done)));
    }
    if (found == 0)
        return 0;
    out.append(line.substr(std::min(done, line.size())));
    return found;
}

// Every match replaced by its replacement (group references expanded for a pattern); how many.
inline std::size_t ReplaceEveryMatch(Matcher& matcher, std::u16string_view line, std::u16string_view replacement,
                              std::u16string& out)
{
    return RewriteEveryMatch(matcher, line, out, [&](MatchSpan, std::u16string& to) {
        matcher.appendReplacement(line, replacement, to);
    });
}
