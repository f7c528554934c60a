#include "core/line_walk.h"

#include "core/insert_ops.h"
#include "core/line_ops.h"
#include "core/text_ops.h"
#include "core/word_ops.h"

namespace {

using StepFunction = void (*)(LineBuffer&, const EditTask&, WalkState&);

StepFunction StepFor(const EditTask& task)
{
    switch (task.TaskKind) {
    case TaskKind::Replace:
        switch (task.ReplaceKind) {
        case ReplaceKind::Word: return ApplyWordTask;
        case ReplaceKind::Line: return ApplyLineTask;
        case ReplaceKind::Text: return ApplyTextTask;
        }
        return nullptr;
    case TaskKind::Insert: return ApplyInsertTask;
    case TaskKind::None: return nullptr;
    }
    return nullptr;
}

}  // namespace

bool LineWalk(LineBuffer& buffer, const EditTask& task, WalkHost& host)
{
    const StepFunction step = StepFor(task);
    if (step == nullptr)
        return false;
    WalkState state;
    state.host = &host;
    while (state.index < buffer.count()) {
        if (host.StopRequested())
            break;
        state.LineStep = 1;
        host.Yield();
        step(buffer, task, state);
        if (state.endWalk)
            break;
        state.index += state.LineStep;
    }
    return state.DocumentChanged;
}
