// The "replace Line" page over random lines and settings: it never crashes or
// hangs, and a walk that reports no change leaves every line as it was.

#include "fuzz/fuzz_check.h"
#include "fuzz/walk_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WalkInput input(data, size);
    EditTask task;
    task.TaskKind = TaskKind::Replace;
    task.ReplaceKind = ReplaceKind::Line;
    LineSettings& s = task.line;
    s.LineMode = input.pick({LineMode::LinesByContent, LineMode::LinesByPosition, LineMode::LineModeNone});
    s.LineRule = static_cast<LineRule>(input.choice(2));
    s.LineTerm1 = input.text(2);
    s.LineJoin = static_cast<LineJoin>(input.choice(2));
    s.LineTerm2 = input.text(2);
    s.LineReplacement = input.text(4);
    s.LineFrom = static_cast<LineFrom>(input.choice(2));
    s.LineBegin = input.number();
    s.LineCount = input.number();
    s.LineNewText = input.lines(3, 4);
    s.RemoveEmptyLines = input.flag();
    s.SqueezeEmptyLines = !s.RemoveEmptyLines && input.flag();
    const bool endsWithBreak = input.flag();
    const Lines before = input.lines(16, 6);

    const FuzzedWalk outcome = Walk(before, endsWithBreak, task);
    Require(outcome.changed || outcome.lines == before, "an unchanged document keeps its lines");
    return 0;
}
