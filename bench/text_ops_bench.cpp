#include "core/line_walk.h"
#include "tests/fakes/never_stop_host.h"
#include "core/text_ops.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

EditTask textTask(TextSettings settings)
{
    EditTask task;
    task.TaskKind = TaskKind::Replace;
    task.ReplaceKind = ReplaceKind::Text;
    task.text = std::move(settings);
    return task;
}

// Times one walk per iteration over a fresh buffer; building and freeing the
// buffer is left out, and a wrong line count fails the run.
template <typename MakeBuffer>
void timeWalk(benchmark::State& state, const EditTask& task, MakeBuffer makeBuffer, std::size_t expectedCount)
{
    NeverStopHost host;
    for (auto _ : state) {
        state.PauseTiming();
        LineBuffer buffer = makeBuffer();
        state.ResumeTiming();
        benchmark::DoNotOptimize(LineWalk(buffer, task, host));
        state.PauseTiming();
        const bool countAsExpected = buffer.count() == expectedCount;
        buffer.clear();
        state.ResumeTiming();
        if (!countAsExpected) {
            state.SkipWithError("unexpected line count after the walk");
            break;
        }
    }
    state.SetComplexityN(state.range(0));
}

// A one-line old text on every line becomes three lines: two inserts per line,
// each just behind the walk's index.
void BM_OneLineOldTextToThreeLinesOnEveryLine(benchmark::State& state)
{
    const auto lineCount = static_cast<std::size_t>(state.range(0));
    TextSettings settings;
    settings.OldText = {u"ab"};
    settings.NewText = {u"x", u"y", u"z"};
    timeWalk(state, textTask(settings),
             [&] { return LineBuffer(std::vector<std::u16string>(lineCount, u"1 ab 2"), true); }, 3 * lineCount);
}

// One range from the first line to the last: every line between is removed in a
// single step.
void BM_RangeRemovingAlmostAllLines(benchmark::State& state)
{
    const auto lineCount = static_cast<std::size_t>(state.range(0));
    TextSettings settings;
    settings.TextMode = TextMode::ReplaceRangeMode;
    settings.RangeFrom = u"<";
    settings.RangeTo = u">";
    settings.RemoveRangeEnds = true;
    const auto makeBuffer = [&] {
        std::vector<std::u16string> lines(lineCount, u"filler");
        lines.front() = u"head <";
        lines.back() = u"> tail";
        return LineBuffer(std::move(lines), true);
    };
    timeWalk(state, textTask(settings), makeBuffer, 2);
}

// A three-line old text on every third line becomes one line each time: the
// buffer shrinks by two lines per match.
void BM_ThreeLineOldTextRemovedThroughout(benchmark::State& state)
{
    const auto lineCount = static_cast<std::size_t>(state.range(0));
    TextSettings settings;
    settings.OldText = {u"a", u"b", u"c"};
    settings.NewText = {u"n"};
    const auto makeBuffer = [&] {
        std::vector<std::u16string> lines;
        lines.reserve(lineCount);
        for (std::size_t i = 0; i < lineCount; ++i)
            lines.emplace_back(i % 3 == 0 ? u"1 a" : i % 3 == 1 ? u"b" : u"c 2");
        return LineBuffer(std::move(lines), true);
    };
    timeWalk(state, textTask(settings), makeBuffer, lineCount / 3 * 2);
}

}  // namespace

BENCHMARK(BM_OneLineOldTextToThreeLinesOnEveryLine)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_RangeRemovingAlmostAllLines)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ThreeLineOldTextRemovedThroughout)
    ->Arg(99'999)
    ->Arg(999'999)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
