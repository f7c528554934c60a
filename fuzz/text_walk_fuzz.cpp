// The "replace Text" page over random lines and settings: it never crashes or
// hangs, and a walk that reports no change leaves every line as it was.

#include "fuzz/fuzz_check.h"
#include "fuzz/walk_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WalkInput input(data, size);
    EditTask task;
    task.TaskKind = TaskKind::Replace;
    task.ReplaceKind = ReplaceKind::Text;
    TextSettings& s = task.text;
    s.TextMode = input.pick({TextMode::ReplaceTextMode, TextMode::ReplaceRangeMode});
    s.OldText = input.lines(3, 3);
    s.RangeFrom = input.text(2);
    s.RangeTo = input.text(2);
    s.RemoveRangeEnds = input.flag();
    s.NewText = input.lines(3, 4);
    const bool endsWithBreak = input.flag();
    const Lines before = input.lines(16, 8);

    const FuzzedWalk outcome = Walk(before, endsWithBreak, task);
    Require(outcome.changed || outcome.lines == before, "an unchanged document keeps its lines");
    return 0;
}
