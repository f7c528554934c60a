#include "filelist/wildmatch.h"

#include <optional>

namespace {

enum class Outcome { Match, NoMatch, AbortAll, AbortToStarStar };

bool isUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isAlpha(unsigned char c) { return isUpper(c) || isLower(c); }
unsigned char lower(unsigned char c) { return isUpper(c) ? static_cast<unsigned char>(c - 'A' + 'a') : c; }
unsigned char upper(unsigned char c) { return isLower(c) ? static_cast<unsigned char>(c - 'a' + 'A') : c; }
bool isGlobSpecial(unsigned char c) { return c == '*' || c == '?' || c == '[' || c == '\\'; }

bool inClass(std::string_view name, unsigned char c, bool foldCase)
{
    if (name == "alnum") return isAlpha(c) || isDigit(c);
    if (name == "alpha") return isAlpha(c);
    if (name == "blank") return c == ' ' || c == '\t';
    if (name == "cntrl") return c < 0x20 || c == 0x7f;
    if (name == "digit") return isDigit(c);
    if (name == "graph") return c > 0x20 && c < 0x7f;
    if (name == "lower") return isLower(c);
    if (name == "print") return c >= 0x20 && c < 0x7f;
    if (name == "punct") return c > 0x20 && c < 0x7f && !isAlpha(c) && !isDigit(c);
    if (name == "space") return c == ' ' || (c >= '\t' && c <= '\r');
    if (name == "upper") return isUpper(c) || (foldCase && isLower(c));
    if (name == "xdigit") return isDigit(c) || (lower(c) >= 'a' && lower(c) <= 'f');
    return false;
}

bool knownClass(std::string_view name)
{
    for (const char* known : {"alnum", "alpha", "blank", "cntrl", "digit", "graph", "lower", "print", "punct", "space",
                              "upper", "xdigit"})
        if (name == known)
            return true;
    return false;
}

// A port of Git's dowild() over bounded texts: past the end, either text reads as NUL,
// which no path holds.
class Matcher {
public:
    Matcher(std::string_view pattern, std::string_view text, WildOptions options)
        : pattern_(pattern), text_(text), inPath_(options.inPath), foldCase_(options.foldCase)
    {
    }

    Outcome match(std::size_t p, std::size_t t) const;

private:
    unsigned char pat(std::size_t i) const { return i < pattern_.size() ? pattern_[i] : 0; }
    unsigned char txt(std::size_t i) const { return i < text_.size() ? text_[i] : 0; }
    unsigned char fold(unsigned char c) const { return foldCase_ ? lower(c) : c; }
    // None: the main loop goes on, p and t standing on the "/" of each.
    std::optional<Outcome> star(std::size_t& p, std::size_t& t) const;
    Outcome bracket(std::size_t& p, unsigned char t_ch) const;

    std::string_view pattern_;
    std::string_view text_;
    bool inPath_;
    bool foldCase_;
};

Outcome Matcher::match(std::size_t p, std::size_t t) const
{
    for (; p < pattern_.size(); ++t, ++p) {
        unsigned char p_ch = pat(p);
        const unsigned char t_ch = fold(txt(t));
        if (t >= text_.size() && p_ch != '*')
            return Outcome::AbortAll;
        switch (p_ch) {
        case '\\':
            p_ch = pat(++p);
            [[fallthrough]];
        default:
            if (t_ch != fold(p_ch))
                return Outcome::NoMatch;
            break;
        case '?':
            if (inPath_ && t_ch == '/')
                return Outcome::NoMatch;
            break;
        case '*':
            if (const std::optional<Outcome> outcome = star(p, t))
                return *outcome;
            break;
        case '[':
            if (const Outcome outcome = bracket(p, t_ch); outcome != Outcome::Match)
                return outcome;
            break;
        }
    }
    return t < text_.size() ? Outcome::NoMatch : Outcome::Match;
}

std::optional<Outcome> Matcher::star(std::size_t& p, std::size_t& t) const
{
    bool matchSlash = !inPath_;
    if (pat(++p) == '*') {
        const std::size_t before = p - 2;  // the character before the "**"; npos at the start
        while (pat(++p) == '*') {
        }
        const bool startsSegment = before == std::string_view::npos || pat(before) == '/';
        const bool endsSegment = p >= pattern_.size() || pat(p) == '/' || (pat(p) == '\\' && pat(p + 1) == '/');
        if (inPath_ && startsSegment && endsSegment) {
            // "a/**/b" matches "a/b" too: the "**/" is first tried as nothing.
            if (pat(p) == '/' && match(p + 1, t) == Outcome::Match)
                return Outcome::Match;
            matchSlash = true;
        } else {
            matchSlash = !inPath_;
        }
    }
    if (p >= pattern_.size()) {
        // A trailing "**" takes the rest; a trailing "*" only a rest without "/".
        if (!matchSlash && text_.find('/', t) != std::string_view::npos)
            return Outcome::NoMatch;
        return Outcome::Match;
    }
    if (!matchSlash && pat(p) == '/') {
        // One star before a "/" takes the rest of this segment.
        const std::size_t slash = text_.find('/', t);
        if (slash == std::string_view::npos)
            return Outcome::NoMatch;
        t = slash;
        return std::nullopt;
    }
    while (t < text_.size()) {
        // A literal after the star: whatever stands before its next occurrence is the star's.
        if (!isGlobSpecial(pat(p))) {
            const unsigned char p_ch = fold(pat(p));
            while (t < text_.size() && (matchSlash || txt(t) != '/') && fold(txt(t)) != p_ch)
                ++t;
            if (fold(txt(t)) != p_ch)
                return Outcome::NoMatch;
        }
        const Outcome matched = match(p, t);
        if (matched != Outcome::NoMatch) {
            if (!matchSlash || matched != Outcome::AbortToStarStar)
                return matched;
        } else if (!matchSlash && txt(t) == '/') {
            return Outcome::AbortToStarStar;
        }
        ++t;
    }
    return Outcome::AbortAll;
}

Outcome Matcher::bracket(std::size_t& p, unsigned char t_ch) const
{
    unsigned char p_ch = pat(++p);
    if (p_ch == '^')
        p_ch = '!';
    const bool negated = p_ch == '!';
    if (negated)
        p_ch = pat(++p);
    unsigned char prev_ch = 0;
    bool matched = false;
    while (true) {
        if (p >= pattern_.size())
            return Outcome::AbortAll;
        if (p_ch == '\\') {
            p_ch = pat(++p);
            if (p >= pattern_.size())
                return Outcome::AbortAll;
            matched = matched || t_ch == fold(p_ch);
        } else if (p_ch == '-' && prev_ch && p + 1 < pattern_.size() && pat(p + 1) != ']') {
            p_ch = pat(++p);
            if (p_ch == '\\') {
                p_ch = pat(++p);
                if (p >= pattern_.size())
                    return Outcome::AbortAll;
            }
            if (t_ch <= p_ch && t_ch >= prev_ch)
                matched = true;
            else if (foldCase_ && isLower(t_ch) && upper(t_ch) <= p_ch && upper(t_ch) >= prev_ch)
                matched = true;
            p_ch = 0;  // no range starts at a range's end
        } else if (p_ch == '[' && pat(p + 1) == ':') {
            const std::size_t name = p + 2;
            const std::size_t close = pattern_.find(']', name);
            if (close == std::string_view::npos)
                return Outcome::AbortAll;
            if (close == name || pat(close - 1) != ':') {
                // No ":]": the "[" is an ordinary member.
                matched = matched || t_ch == '[';
            } else {
                const std::string_view className = pattern_.substr(name, close - 1 - name);
                if (!knownClass(className))
                    return Outcome::AbortAll;
                matched = matched || inClass(className, t_ch, foldCase_);
                p = close;
                p_ch = 0;
            }
        } else {
            matched = matched || t_ch == fold(p_ch);
        }
        prev_ch = p_ch;
        p_ch = pat(++p);
        if (p_ch == ']')
            break;
    }
    if (matched == negated || (inPath_ && t_ch == '/'))
        return Outcome::NoMatch;
    return Outcome::Match;
}

}  // namespace

bool WildMatch(std::string_view pattern, std::string_view text, WildOptions options)
{
    return Matcher(pattern, text, options).match(0, 0) == Outcome::Match;
}

bool HasWildcard(std::string_view pattern)
{
    for (char c : pattern)
        if (isGlobSpecial(static_cast<unsigned char>(c)))
            return true;
    return false;
}
