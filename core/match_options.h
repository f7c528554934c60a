#pragma once

// How the find texts of a task match. The defaults are the classic exact match.
struct MatchOptions {
    bool RegularExpression = false;
    bool MatchCase = true;
    bool WholeWord = false;        // neither neighbour of a match is a letter, digit or '_'
    bool EveryOccurrence = false;  // the Text page's one-line old text, at every place in a line
    bool PreserveCase = false;     // a new word or text takes the case of what it replaces

    bool operator==(const MatchOptions&) const = default;
};
