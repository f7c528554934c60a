#include "filelist/ignore_rules.h"

namespace {

// Git drops trailing spaces unless a backslash escapes the last of them.
std::string_view trimTrailingSpaces(std::string_view line)
{
    std::size_t keep = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
            if (i >= line.size())
                return line;  // a lone backslash at the end: the line stays as it is
            keep = i + 1;
        } else if (line[i] != ' ') {
            keep = i + 1;
        }
    }
    return line.substr(0, keep);
}

bool sameText(std::string_view a, std::string_view b, bool foldCase)
{
    if (a.size() != b.size())
        return false;
    if (!foldCase)
        return a == b;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

}  // namespace

std::optional<IgnorePattern> ParseIgnorePattern(std::string_view text)
{
    IgnorePattern pattern;
    if (!text.empty() && text.front() == '!') {
        pattern.negated = true;
        text.remove_prefix(1);
    }
    if (!text.empty() && text.back() == '/') {
        pattern.foldersOnly = true;
        text.remove_suffix(1);
    }
    pattern.nameOnly = text.find('/') == std::string_view::npos;
    if (!pattern.nameOnly && text.front() == '/')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    pattern.glob = std::string(text);
    pattern.literal = !HasWildcard(text);
    pattern.endsWithLiteral = text.size() > 1 && text.front() == '*' && !HasWildcard(text.substr(1));
    return pattern;
}

IgnoreRules::IgnoreRules(std::vector<IgnorePattern> patterns, bool foldCase)
    : patterns_(std::move(patterns)), options_{true, foldCase}
{
}

IgnoreRules IgnoreRules::FromIgnoreFile(std::string_view text, bool foldCase)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<IgnorePattern> patterns;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (std::optional<IgnorePattern> pattern = ParseIgnorePattern(trimTrailingSpaces(line)))
            patterns.push_back(std::move(*pattern));
    }
    return IgnoreRules(std::move(patterns), foldCase);
}

bool IgnoreRules::matches(const IgnorePattern& pattern, std::string_view path, std::string_view name) const
{
    const std::string_view subject = pattern.nameOnly ? name : path;
    if (pattern.literal)
        return sameText(pattern.glob, subject, options_.foldCase);
    if (pattern.endsWithLiteral && pattern.nameOnly) {
        const std::string_view tail = std::string_view(pattern.glob).substr(1);
        return subject.size() >= tail.size() &&
               sameText(tail, subject.substr(subject.size() - tail.size()), options_.foldCase);
    }
    return WildMatch(pattern.glob, subject, WildOptions{!pattern.nameOnly, options_.foldCase});
}

RuleVerdict IgnoreRules::verdict(std::string_view path, std::string_view name, bool isFolder) const
{
    for (auto it = patterns_.rbegin(); it != patterns_.rend(); ++it) {
        if (it->foldersOnly && !isFolder)
            continue;
        if (matches(*it, path, name))
            return it->negated ? RuleVerdict::TakenBack : RuleVerdict::Matched;
    }
    return RuleVerdict::NoRule;
}
