#pragma once

#include <string_view>

// How a glob meets a path: with InPath a "*" or "?" stops at "/" and "**" spans folders,
// as in Git's ignore files; letter case folds by ASCII letters where the system ignores it.
struct WildOptions {
    bool inPath = true;
    bool foldCase = false;
};

// Git's wildmatch: "*", "?", "[...]" with ranges, "!" or "^" negation and [:classes:],
// "\" escaping the next character, and "**" as a whole path segment.
bool WildMatch(std::string_view pattern, std::string_view text, WildOptions options);

// Whether a glob holds anything but literal characters.
bool HasWildcard(std::string_view pattern);
