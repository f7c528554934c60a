/*
 * Each function takes one line and returns it edited, using repeated searches and copies. The
 * changed flag is only ever set, never cleared, so a caller starts it at false and can pass the
 * same one through several lines and steps.
 */
#pragma once

// Transcriptions of the "replace Word" page's steps with the shared text helpers,
// against which the single-pass implementations are compared on random lines
// (by the word page's tests and its fuzz target).

#include "core/edit_task.h"
#include "core/text.h"

#include <string>

inline std::u16string LiteralWordsInLine(std::u16string t, const WordSettings& s, bool& changed)
{
    // An occurrence sets the flag even if the new word equals the old one.
    if (!s.OldWord1.empty() && FindPos(t, s.OldWord1) > 0) {
        changed = true;
        t = ReplaceEvery(t, s.OldWord1, s.NewWord1);
    }
    if (!s.OldWord2.empty() && FindPos(t, s.OldWord2) > 0) {
        changed = true;
        t = ReplaceEvery(t, s.OldWord2, s.NewWord2);
    }
    return t;
}

// Prefix collects the text up to the last complete pair and suffix holds the text behind its
// content; the new word goes between them. For a[x]b[y]c with delimiters kept, prefix grows from
// a[ to a[]b[ and suffix ends as ]c. An empty delimiter is never found, so the line is returned as
// it is.
inline std::u16string LiteralContentBetween(const std::u16string& line, const WordSettings& s, bool& changed)
{
    const std::u16string& f = s.BetweenFirst;
    const std::u16string& sd = s.BetweenSecond;
    const bool r = s.ReplaceDelimiters;
    const auto len = [](const std::u16string& x) { return static_cast<long long>(x.size()); };
    long long p1 = static_cast<long long>(FindPos(line, f));
    long long p2 = 0;
    std::u16string rest = line, prefix, suffix;
    bool found = false;
    while (p1 > 0) {
        // With equal delimiters kept, rest begins with the closing one and the search below
        // skipped it, so its length is added back to make p1 count from the start of rest.
        if (p2 > 0 && f == sd && !r)
            p1 += len(f);
        const std::u16string head = prefix + SubText(rest, 1, p1 - 1);
        rest = SubText(rest, p1 + len(f), len(rest));
        p2 = static_cast<long long>(FindPos(rest, sd));
        // Prefix and suffix still describe the last complete pair here, so an unclosed delimiter
        // stays in suffix unchanged.
        if (p2 == 0)
            break;
        // Empty prefix and suffix do not mean that no pair was found: [x] replaced with its
        // delimiters leaves both empty.
        found = true;
        if (r) {
            prefix = head;
            suffix = SubText(rest, p2 + len(sd), len(rest));
        } else {
            prefix = head + f;
            suffix = SubText(rest, p2, len(rest));
        }
        rest = suffix;
        if (f == sd && !r)
            p1 = static_cast<long long>(FindPos(SubText(rest, len(f) + 1, len(rest)), f));
        else
            p1 = static_cast<long long>(FindPos(rest, f));
    }
    if (!found)
        return line;
    changed = true;
    return prefix + s.BetweenNewWord + suffix;
}

inline std::u16string LiteralReduceSpaces(std::u16string t, bool& changed)
{
    // One pass does not search its own output, so a run of five spaces shrinks to three, two and
    // then one.
    while (FindPos(t, u"  ") > 0) {
        t = ReplaceEvery(t, u"  ", u" ");
        changed = true;
    }
    return t;
}
