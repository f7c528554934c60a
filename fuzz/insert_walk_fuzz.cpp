// The "Insert" page over random lines and settings: it never crashes or hangs,
// never removes a line, and a walk that reports no change leaves every line as it was.

#include "fuzz/fuzz_check.h"
#include "fuzz/walk_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WalkInput input(data, size);
    EditTask task;
    task.TaskKind = TaskKind::Insert;
    InsertSettings& s = task.insert;
    s.InsertMode = input.pick({InsertMode::InsertAtWord, InsertMode::InsertAtPosition});
    s.AnchorWord = input.text(2);
    s.InsertBefore = input.flag();
    s.InsertFrom = static_cast<InsertFrom>(input.choice(4));
    s.InsertPosition = input.number();
    s.SkipEmptyLines = input.flag();
    s.InsertText = input.lines(3, 4);
    s.InsertLineText = input.text(4);
    const bool endsWithBreak = input.flag();
    const Lines before = input.lines(16, 8);

    const FuzzedWalk outcome = Walk(before, endsWithBreak, task);
    Require(outcome.lines.size() >= before.size(), "an insert never removes a line");
    Require(outcome.changed || outcome.lines == before, "an unchanged document keeps its lines");
    return 0;
}
