#include "diff/changed_characters.h"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// Equal runs this short between two changes are marked with them, on both sides.
constexpr std::size_t kShortestKeptRun = 3;

// One change: [beforeFrom, beforeTo) of before became [afterFrom, afterTo) of after.
struct Change {
    std::size_t beforeFrom, beforeTo, afterFrom, afterTo;
};

void Add(std::vector<Change>& changes, Change change)
{
    if (!changes.empty() && change.beforeFrom - changes.back().beforeTo < kShortestKeptRun) {
        changes.back().beforeTo = change.beforeTo;
        changes.back().afterTo = change.afterTo;
    } else {
        changes.push_back(change);
    }
}

ChangedCharacters MarksOf(const std::vector<Change>& changes)
{
    ChangedCharacters changed;
    for (const Change& change : changes) {
        if (change.beforeFrom != change.beforeTo)
            changed.before.push_back({change.beforeFrom, change.beforeTo});
        if (change.afterFrom != change.afterTo)
            changed.after.push_back({change.afterFrom, change.afterTo});
    }
    return changed;
}

}  // namespace

namespace {

// Letters, digits and the underscore make words; past ASCII, anything but the blocks of
// punctuation and symbols is taken for a letter.
bool IsWordUnit(char16_t unit)
{
    if (unit < 0x80)
        return unit == u'_' || (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'z') ||
               (unit >= u'A' && unit <= u'Z');
    const bool punctuation = unit < 0xC0 || unit == 0xD7 || unit == 0xF7 || (unit >= 0x2000 && unit <= 0x2BFF) ||
                             (unit >= 0x3000 && unit <= 0x303F) || unit >= 0xFE30;
    return !punctuation;
}

// How far a cut may move to take in the rest of the word it splits.
constexpr std::size_t kWordReach = 64;

// A line's middle as words and single other characters: (from, to) of each, in order.
std::vector<UnitRange> TokensOf(std::u16string_view text, std::size_t offset)
{
    std::vector<UnitRange> tokens;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at + 1;
        if (IsWordUnit(text[at]))
            while (end < text.size() && IsWordUnit(text[end]))
                ++end;
        tokens.push_back({offset + at, offset + end});
        at = end;
    }
    return tokens;
}

}  // namespace

ChangedCharacters CharactersChanged(std::u16string_view before, std::u16string_view after, std::size_t middleLimit)
{
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    if (prefix == before.size() && prefix == after.size())
        return {};
    // A change inside a word marks the whole word, as far as kWordReach.
    const auto cutsWord = [](std::u16string_view text, std::size_t at) {
        return at > 0 && at < text.size() && IsWordUnit(text[at - 1]) && IsWordUnit(text[at]);
    };
    for (std::size_t reach = 0;
         reach < kWordReach && prefix > 0 && (cutsWord(before, prefix) || cutsWord(after, prefix)); ++reach)
        --prefix;
    for (std::size_t reach = 0; reach < kWordReach && suffix > 0 &&
                                (cutsWord(before, before.size() - suffix) || cutsWord(after, after.size() - suffix));
         ++reach)
        --suffix;
    const std::u16string_view a = before.substr(prefix, before.size() - prefix - suffix);
    const std::u16string_view b = after.substr(prefix, after.size() - prefix - suffix);
    if (a.empty() || b.empty() || a.size() > middleLimit || b.size() > middleLimit)
        return MarksOf({{prefix, prefix + a.size(), prefix, prefix + b.size()}});
    // The middles are compared word by word: equal words are ids, equal ids equal words.
    const std::vector<UnitRange> aTokens = TokensOf(a, prefix), bTokens = TokensOf(b, prefix);
    std::unordered_map<std::u16string_view, int> ids;
    const auto idsOf = [&ids](std::u16string_view line, const std::vector<UnitRange>& tokens) {
        std::vector<int> out;
        for (const UnitRange& token : tokens)
            out.push_back(ids.try_emplace(line.substr(token.from, token.to - token.from), static_cast<int>(ids.size()))
                              .first->second);
        return out;
    };
    const std::vector<int> aIds = idsOf(before, aTokens), bIds = idsOf(after, bTokens);
    dtl::Diff<int, std::vector<int>> diff(aIds, bIds);
    diff.compose();
    std::vector<Change> changes;
    std::size_t i = 0, j = 0;  // tokens passed
    std::size_t openI = 0, openJ = 0;
    const auto close = [&] {
        if (openI == i && openJ == j)
            return;
        const std::size_t beforeFrom = openI < aTokens.size() ? aTokens[openI].from : prefix + a.size();
        const std::size_t beforeTo = i > openI ? aTokens[i - 1].to : beforeFrom;
        const std::size_t afterFrom = openJ < bTokens.size() ? bTokens[openJ].from : prefix + b.size();
        const std::size_t afterTo = j > openJ ? bTokens[j - 1].to : afterFrom;
        Add(changes, {beforeFrom, beforeTo, afterFrom, afterTo});
    };
    for (const auto& [id, info] : diff.getSes().getSequence()) {
        (void)id;
        if (info.type == dtl::SES_DELETE) {
            ++i;
        } else if (info.type == dtl::SES_ADD) {
            ++j;
        } else {
            close();
            openI = ++i;
            openJ = ++j;
        }
    }
    close();
    return MarksOf(changes);
}
