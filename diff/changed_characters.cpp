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

// The common start and end of two lines, each stopped short of any word it would cut (a
// change inside a word marks the word), as far as kWordReach.
struct CommonEnds {
    std::size_t prefix = 0, suffix = 0;
};
CommonEnds CommonEndsOf(std::u16string_view before, std::u16string_view after)
{
    const std::size_t shorter = std::min(before.size(), after.size());
    CommonEnds ends;
    while (ends.prefix < shorter && before[ends.prefix] == after[ends.prefix])
        ++ends.prefix;
    while (ends.suffix < shorter - ends.prefix &&
           before[before.size() - 1 - ends.suffix] == after[after.size() - 1 - ends.suffix])
        ++ends.suffix;
    const auto cutsWord = [](std::u16string_view text, std::size_t at) {
        return at > 0 && at < text.size() && IsWordUnit(text[at - 1]) && IsWordUnit(text[at]);
    };
    for (std::size_t reach = 0; reach < kWordReach && ends.prefix > 0 &&
                                (cutsWord(before, ends.prefix) || cutsWord(after, ends.prefix));
         ++reach)
        --ends.prefix;
    for (std::size_t reach = 0;
         reach < kWordReach && ends.suffix > 0 &&
         (cutsWord(before, before.size() - ends.suffix) || cutsWord(after, after.size() - ends.suffix));
         ++reach)
        --ends.suffix;
    return ends;
}

// The changes between the words of two middles (from offset on in both lines), as ranges of the lines.
std::vector<Change> WordChanges(std::u16string_view before, std::u16string_view after, std::size_t offset,
                                std::size_t beforeEnd, std::size_t afterEnd)
{
    const std::vector<UnitRange> aTokens = TokensOf(before.substr(offset, beforeEnd - offset), offset);
    const std::vector<UnitRange> bTokens = TokensOf(after.substr(offset, afterEnd - offset), offset);
    // Equal words get equal ids, so the diff compares integers.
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
    std::size_t i = 0, j = 0;          // the words passed
    std::size_t openI = 0, openJ = 0;  // where the change being gathered began
    const auto close = [&] {
        if (openI == i && openJ == j)
            return;
        const std::size_t beforeFrom = openI < aTokens.size() ? aTokens[openI].from : beforeEnd;
        const std::size_t afterFrom = openJ < bTokens.size() ? bTokens[openJ].from : afterEnd;
        Add(changes, {beforeFrom, i > openI ? aTokens[i - 1].to : beforeFrom, afterFrom,
                      j > openJ ? bTokens[j - 1].to : afterFrom});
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
    return changes;
}

}  // namespace

ChangedCharacters CharactersChanged(std::u16string_view before, std::u16string_view after, std::size_t middleLimit)
{
    if (before == after)
        return {};
    const CommonEnds ends = CommonEndsOf(before, after);
    const std::size_t beforeEnd = before.size() - ends.suffix, afterEnd = after.size() - ends.suffix;
    const std::size_t aSize = beforeEnd - ends.prefix, bSize = afterEnd - ends.prefix;
    if (aSize == 0 || bSize == 0 || aSize > middleLimit || bSize > middleLimit)
        return MarksOf({{ends.prefix, beforeEnd, ends.prefix, afterEnd}});
    return MarksOf(WordChanges(before, after, ends.prefix, beforeEnd, afterEnd));
}
