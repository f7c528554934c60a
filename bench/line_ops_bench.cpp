/*
 * Times LineWalk on line edits that shrink the buffer, at two sizes ten times apart, so that the
 * fit to linear growth shows whether removing lines stays proportional to their number. Each
 * benchmark fills in the line settings and hands them to a shared loop, which builds the task and
 * walks a fresh buffer per iteration.
 */
#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/line_walk.h"
#include "tests/fakes/never_stop_host.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Every third line is empty; every tenth holds the term "keep".
LineBuffer MakeBuffer(std::size_t lineTotal)
{
    std::vector<std::u16string> lines;
    lines.reserve(lineTotal);
    for (std::size_t i = 0; i < lineTotal; ++i) {
        if (i % 3 == 0)
            lines.emplace_back();
        else if (i % 10 == 1)
            lines.emplace_back(u"a line to keep");
        else
            lines.emplace_back(u"an ordinary line of text");
    }
    return LineBuffer(std::move(lines), true);
}

void RunWalk(benchmark::State& state, const LineSettings& settings)
{
    EditTask task;
    task.TaskKind = TaskKind::Replace;
    task.ReplaceKind = ReplaceKind::Line;
    task.line = settings;
    const auto lineTotal = static_cast<std::size_t>(state.range(0));
    NeverStopHost host;
    for (auto _ : state) {
        // The walk edits the buffer in place, so each iteration needs a new one, built off the
        // clock.
        state.PauseTiming();
        LineBuffer buffer = MakeBuffer(lineTotal);
        state.ResumeTiming();
        benchmark::DoNotOptimize(LineWalk(buffer, task, host));
        state.PauseTiming();
        benchmark::DoNotOptimize(buffer.count());
        // Emptied while the clock is stopped, so the destructor at the end of the iteration has no
        // lines left to free on the clock.
        buffer.clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void RemoveAllEmptyLines(benchmark::State& state)
{
    LineSettings settings;
    settings.LineMode = LineMode::LineModeNone;
    settings.RemoveEmptyLines = true;
    RunWalk(state, settings);
}

void KeepRuleRemovesMostLines(benchmark::State& state)
{
    LineSettings settings;
    settings.LineMode = LineMode::LinesByContent;
    settings.LineRule = LineRule::KeepIncluding;
    settings.LineTerm1 = u"keep";
    RunWalk(state, settings);
}

BENCHMARK(RemoveAllEmptyLines)->Arg(200'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(KeepRuleRemovesMostLines)->Arg(200'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
