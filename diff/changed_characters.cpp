#include "diff/changed_characters.h"

#include <dtl/dtl.hpp>

#include <algorithm>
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

ChangedCharacters CharactersChanged(std::u16string_view before, std::u16string_view after, std::size_t middleLimit)
{
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::u16string_view a = before.substr(prefix, before.size() - prefix - suffix);
    const std::u16string_view b = after.substr(prefix, after.size() - prefix - suffix);
    if (a.empty() && b.empty())
        return {};
    if (a.empty() || b.empty() || a.size() > middleLimit || b.size() > middleLimit)
        return MarksOf({{prefix, prefix + a.size(), prefix, prefix + b.size()}});
    const std::vector<char16_t> aUnits(a.begin(), a.end()), bUnits(b.begin(), b.end());
    dtl::Diff<char16_t, std::vector<char16_t>> diff(aUnits, bUnits);
    diff.compose();
    std::vector<Change> changes;
    std::size_t i = prefix, j = prefix;
    Change open{i, i, j, j};
    for (const auto& [unit, info] : diff.getSes().getSequence()) {
        (void)unit;
        if (info.type == dtl::SES_DELETE) {
            ++i;
        } else if (info.type == dtl::SES_ADD) {
            ++j;
        } else {
            if (open.beforeFrom != i || open.afterFrom != j)
                Add(changes, {open.beforeFrom, i, open.afterFrom, j});
            open = {++i, 0, ++j, 0};
        }
    }
    if (open.beforeFrom != i || open.afterFrom != j)
        Add(changes, {open.beforeFrom, i, open.afterFrom, j});
    return MarksOf(changes);
}
