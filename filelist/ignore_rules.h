#pragma once

#include "filelist/wildmatch.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of an ignore file, or one glob of the scan's own include and exclude lists.
struct IgnorePattern {
    std::string glob;          // without its "!", its leading "/" and its trailing "/"
    bool negated = false;      // "!": takes back what an earlier pattern left out
    bool foldersOnly = false;  // a trailing "/"
    bool nameOnly = false;     // no "/" inside: matched against the name at any depth
    bool literal = false;      // no wildcard: compared as it is
    bool endsWithLiteral = false;  // "*" then a literal, such as "*.o": the name's end is compared
};

// Parses one pattern as Git does; none for a pattern that can match nothing.
std::optional<IgnorePattern> ParseIgnorePattern(std::string_view text);

// What a list of patterns says of one path: the last pattern matching it decides, and a
// negated one ("!") takes back what the others matched.
enum class RuleVerdict { NoRule, Matched, TakenBack };

// The patterns of one ignore file (or one typed list), all relative to one folder.
class IgnoreRules {
public:
    IgnoreRules() = default;
    IgnoreRules(std::vector<IgnorePattern> patterns, bool foldCase);

    // An ignore file's text as Git reads it: "#" comments, blank lines, a byte-order
    // mark, CR LF line ends and unescaped trailing spaces do not count.
    static IgnoreRules FromIgnoreFile(std::string_view text, bool foldCase);

    // path: relative to the rules' folder, "/"-separated; name: its last segment.
    RuleVerdict verdict(std::string_view path, std::string_view name, bool isFolder) const;
    bool empty() const { return patterns_.empty(); }

private:
    bool matches(const IgnorePattern& pattern, std::string_view path, std::string_view name) const;

    std::vector<IgnorePattern> patterns_;
    WildOptions options_;
};
