#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Exact literal finds and replaces over UTF-16 units or a file's own bytes: the hot
// loops of a whole-file run, kept this simple.

inline constexpr std::size_t kLiteralNotFound = SIZE_MAX;

// Scans for the word's first unit and compares the rest only there.
template <typename Unit>
std::size_t FindLiteral(std::basic_string_view<Unit> text, std::basic_string_view<Unit> word, std::size_t from)
{
    if (word.empty() || text.size() < word.size() || from > text.size() - word.size())
        return kLiteralNotFound;
    const Unit* const begin = text.data();
    const Unit* const lastStart = begin + (text.size() - word.size()) + 1;
    const Unit first = word.front();
    for (const Unit* at = begin + from; at < lastStart; ++at) {
        at = std::find(at, lastStart, first);
        if (at == lastStart)
            break;
        if (std::equal(word.begin() + 1, word.end(), at + 1))
            return static_cast<std::size_t>(at - begin);
    }
    return kLiteralNotFound;
}

// Whether text has a unit of a surrogate pair: such finds stay out of a UTF-8 line's
// bytes, where halves of a pair in two texts could meet.
inline bool HasSurrogate(std::u16string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; });
}

enum class Occurrences { First, Every };

// A text this long is measured before it is rewritten, so that its new form takes one
// allocation of its exact size: a regrowth would hold both sizes at once.
inline constexpr std::size_t kMeasureBeforeRewriteUnits = 1 << 20;

// A rewrite tells how far it has read its text every this many units, so that a long
// text's pages can go as soon as they are copied.
inline constexpr std::size_t kReportReadEveryUnits = 1 << 20;

struct IgnoreRead {
    void operator()(std::size_t) const {}
};

// Writes text with oldWord replaced (the first or every occurrence, left to right and
// without overlap) into result and answers how many were replaced, or answers 0 and leaves
// result alone when oldWord is empty or absent, so an unmatched line is never copied. While
// it writes, read(n) says now and then that units before n are not read again.
template <typename Unit, typename Read = IgnoreRead>
std::size_t ReplaceLiteral(std::basic_string_view<Unit> text, std::basic_string_view<Unit> oldWord,
                    std::basic_string_view<Unit> newWord, std::basic_string<Unit>& result,
                    Occurrences occurrences = Occurrences::Every,
                    std::size_t measureFrom = kMeasureBeforeRewriteUnits, Read read = {},
                    std::size_t reportEvery = kReportReadEveryUnits)
{
    const std::size_t first = FindLiteral(text, oldWord, 0);
    if (first == kLiteralNotFound)
        return 0;
    const bool every = occurrences == Occurrences::Every;
    std::size_t size = text.size() + newWord.size() - oldWord.size();
    if (every && newWord.size() > oldWord.size()) {
        if (text.size() >= measureFrom) {
            for (std::size_t at = first; (at = FindLiteral(text, oldWord, at + oldWord.size())) != kLiteralNotFound;)
                size += newWord.size() - oldWord.size();
        } else {
            size += 4 * (newWord.size() - oldWord.size());  // room for a few before the first regrowth
        }
    }
    result.clear();
    result.reserve(size);
    std::size_t done = 0, reported = 0;
    const auto copy = [&](std::size_t to) {
        // Copied a report's stretch at a time, so that what is read goes while the rest is.
        while (to - done > reportEvery) {
            result.append(text, done, reportEvery);
            done += reportEvery;
            read(reported = done);
        }
        result.append(text, done, to - done);
        done = to;
        if (done - reported >= reportEvery)
            read(reported = done);
    };
    std::size_t replaced = 0;
    for (std::size_t at = first; at != kLiteralNotFound; ++replaced) {
        copy(at);
        result.append(newWord);
        done = at + oldWord.size();
        at = every ? FindLiteral(text, oldWord, done) : kLiteralNotFound;
    }
    copy(text.size());
    read(text.size());
    return replaced;
}
