/*
 * Times LineWalk on word edits within lines, where the number of lines is not the point but the
 * work on each one is. The benchmarks differ only in their word settings: a word found often, a
 * word never found, text between two marks, and a stretch given by numbers. All share one loop
 * over the same generated lines and report throughput in bytes.
 */
#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/line_walk.h"
#include "tests/fakes/never_stop_host.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Lines of about 80 units; nine lines in ten hold "old" three times and one
// [bracketed] pair, the tenth holds neither.
std::vector<std::u16string> MakeLines(std::size_t lineTotal)
{
    std::vector<std::u16string> lines;
    lines.reserve(lineTotal);
    for (std::size_t i = 0; i < lineTotal; ++i) {
        if (i % 10 == 9)
            lines.emplace_back(u"a plain line of text with nothing to change in it, about eighty units long");
        else
            lines.emplace_back(u"the old value, an [old] note and one more old word at line " + std::u16string(i % 7 + 1, u'x'));
    }
    return lines;
}

// Counts UTF-16 units without line ends, since the lines hold none.
std::int64_t UnitCount(const std::vector<std::u16string>& lines)
{
    std::int64_t units = 0;
    for (const std::u16string& line : lines)
        units += static_cast<std::int64_t>(line.size());
    return units;
}

void RunWalk(benchmark::State& state, const WordSettings& settings)
{
    EditTask task;
    task.TaskKind = TaskKind::Replace;
    task.ReplaceKind = ReplaceKind::Word;
    task.word = settings;
    // Made once and kept unchanged; each iteration copies them into its own buffer with the clock
    // stopped, because the walk edits that buffer.
    const std::vector<std::u16string> lines = MakeLines(static_cast<std::size_t>(state.range(0)));
    NeverStopHost host;
    for (auto _ : state) {
        state.PauseTiming();
        LineBuffer buffer(lines, true);
        state.ResumeTiming();
        benchmark::DoNotOptimize(LineWalk(buffer, task, host));
        state.PauseTiming();
        buffer.clear();
        state.ResumeTiming();
    }
    // Counts the text as it was before the walk, two bytes to a unit, so the rate does not depend
    // on whether an edit lengthens or shortens the lines.
    state.SetBytesProcessed(state.iterations() * UnitCount(lines) * static_cast<std::int64_t>(sizeof(char16_t)));
}

void WordsInLineMatching(benchmark::State& state)
{
    WordSettings settings;
    settings.OldWord1 = u"old";
    // Two units longer than the old word, so a line with three matches grows by six.
    settings.NewWord1 = u"newer";
    RunWalk(state, settings);
}

void WordsInLineNoMatch(benchmark::State& state)
{
    WordSettings settings;
    // Occurs in none of the lines, which leaves the cost of searching without any replacing.
    settings.OldWord1 = u"absent";
    settings.NewWord1 = u"x";
    RunWalk(state, settings);
}

void ContentBetweenPairs(benchmark::State& state)
{
    WordSettings settings;
    settings.WordMode = WordMode::ContentBetween;
    settings.BetweenFirst = u"[";
    settings.BetweenSecond = u"]";
    settings.BetweenNewWord = u"N";
    RunWalk(state, settings);
}

void LengthFromEnd(benchmark::State& state)
{
    // This mode is set up with numbers instead of a search text.
    WordSettings settings;
    settings.WordMode = WordMode::LengthInLine;
    settings.LengthDirection = LengthDirection::FromEnd;
    settings.LengthBegin = 3;
    settings.LengthCount = 5;
    settings.LengthNewWord = u"XY";
    RunWalk(state, settings);
}

}  // namespace

BENCHMARK(WordsInLineMatching)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(WordsInLineNoMatch)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ContentBetweenPairs)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(LengthFromEnd)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
