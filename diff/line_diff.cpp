#include "diff/line_diff.h"

#include <dtl/dtl.hpp>

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

using LineId = std::uint32_t;

// Equal lines get equal small numbers, so the diff compares integers, not texts.
class LineIds {
public:
    LineId idOf(std::string_view line)
    {
        const auto [where, added] = ids_.try_emplace(line, static_cast<LineId>(ids_.size()));
        (void)added;
        return where->second;
    }
    std::size_t size() const { return ids_.size(); }

private:
    std::unordered_map<std::string_view, LineId> ids_;
};

// Pairs of equal lines (indexes into before and after), increasing in both.
using Matches = std::vector<std::pair<std::size_t, std::size_t>>;

// Matches the lines of [begin, beforeEnd) x [begin2, afterEnd): a line that appears on
// one side only cannot be common, so it is left out before dtl searches the rest.
void MatchWindow(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after,
                 std::size_t beforeBegin, std::size_t beforeEnd, std::size_t afterBegin, std::size_t afterEnd,
                 Matches& matches)
{
    LineIds ids;
    std::vector<LineId> beforeIds, afterIds;
    for (std::size_t i = beforeBegin; i < beforeEnd; ++i)
        beforeIds.push_back(ids.idOf(before[i]));
    const std::size_t beforeKinds = ids.size();
    std::vector<bool> inBefore(beforeKinds, true), inAfter(beforeKinds, false);
    for (std::size_t j = afterBegin; j < afterEnd; ++j) {
        const LineId id = ids.idOf(after[j]);
        afterIds.push_back(id);
        if (id < beforeKinds)
            inAfter[id] = true;
    }
    std::vector<LineId> a, b;
    std::vector<std::size_t> aIndex, bIndex;
    for (std::size_t i = 0; i < beforeIds.size(); ++i)
        if (inAfter[beforeIds[i]]) {
            a.push_back(beforeIds[i]);
            aIndex.push_back(beforeBegin + i);
        }
    for (std::size_t j = 0; j < afterIds.size(); ++j)
        if (afterIds[j] < beforeKinds) {
            b.push_back(afterIds[j]);
            bIndex.push_back(afterBegin + j);
        }
    if (a.empty() || b.empty())
        return;
    dtl::Diff<LineId, std::vector<LineId>> diff(a, b);
    // Huge mode only reserves room for the longest path dtl allows, 48 MB: worth it for a
    // big search, and far too much for each small window of a streamed diff.
    constexpr std::size_t kHugeFrom = std::size_t(1) << 16;
    if (a.size() + b.size() >= kHugeFrom)
        diff.enableHuge();
    diff.compose();
    // A search whose path outgrows dtl's limit restarts from where a partial path ended,
    // and the pairs it reports after that can go backwards or pair unequal lines. Only
    // pairs of equal lines that go forward in both sequences are kept: any such pairs
    // make blocks that rebuild the second sequence exactly, if not always the fewest.
    std::size_t nextA = 0, nextB = 0;
    for (const auto& [id, info] : diff.getSes().getSequence()) {
        (void)id;
        if (info.type != dtl::SES_COMMON || info.beforeIdx < 1 || info.afterIdx < 1)
            continue;
        const auto i = static_cast<std::size_t>(info.beforeIdx - 1), j = static_cast<std::size_t>(info.afterIdx - 1);
        if (i < nextA || j < nextB || i >= a.size() || j >= b.size() || a[i] != b[j])
            continue;
        matches.emplace_back(aIndex[i], bIndex[j]);
        nextA = i + 1;
        nextB = j + 1;
    }
}

}  // namespace

std::vector<ChangeBlock> DiffLines(const std::vector<std::string_view>& before,
                                   const std::vector<std::string_view>& after)
{
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;

    Matches matches;
    MatchWindow(before, after, prefix, before.size() - suffix, prefix, after.size() - suffix, matches);
    // The common suffix closes the last block.
    matches.emplace_back(before.size() - suffix, after.size() - suffix);

    std::vector<ChangeBlock> blocks;
    std::size_t i = prefix, j = prefix;
    for (const auto& [matchI, matchJ] : matches) {
        if (matchI != i || matchJ != j)
            blocks.push_back({i, matchI, j, matchJ});
        i = matchI + 1;
        j = matchJ + 1;
    }
    return blocks;
}
