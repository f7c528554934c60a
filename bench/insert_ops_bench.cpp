#include "core/insert_ops.h"
#include "core/line_walk.h"
#include "tests/fakes/never_stop_host.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Lines short enough to stay in the string's inline storage, so the figure is the
// walk's and the buffer's cost rather than the allocator's.
LineBuffer WordOnEveryLine(std::size_t lineCount)
{
    return LineBuffer(std::vector<std::u16string>(lineCount, u"a w b"), true);
}

// A two-line text behind a word found on every line: each line becomes two, so the
// walk makes one insert per line at its own index.
void BM_TwoLinesBehindWordOnEveryLine(benchmark::State& state)
{
    const auto lineCount = static_cast<std::size_t>(state.range(0));
    EditTask task;
    task.TaskKind = TaskKind::Insert;
    task.insert.InsertMode = InsertMode::InsertAtWord;
    task.insert.AnchorWord = u"w";
    task.insert.InsertBefore = false;
    task.insert.InsertText = {u"<", u">"};
    NeverStopHost host;

    for (auto _ : state) {
        state.PauseTiming();
        LineBuffer buffer = WordOnEveryLine(lineCount);
        state.ResumeTiming();
        benchmark::DoNotOptimize(LineWalk(buffer, task, host));
        if (buffer.count() != 2 * lineCount)
            state.SkipWithError("every line should have become two");
        state.PauseTiming();
        buffer.clear();  // freeing the lines is not part of the walk
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<long long>(state.iterations() * lineCount));
    state.SetComplexityN(static_cast<long long>(lineCount));
}

}  // namespace

BENCHMARK(BM_TwoLinesBehindWordOnEveryLine)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
