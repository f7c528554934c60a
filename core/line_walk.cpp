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

WalkOutcome WalkDocument(LineBuffer& buffer, const EditTask& task, WalkHost& host, const CompiledTaskFinds* compiled)
{
    WalkOutcome outcome;
    const StepFunction step = StepFor(task);
    if (step == nullptr)
        return outcome;
    CompiledTaskFinds ownFinds;
    if (compiled == nullptr) {
        auto finds = CompileTaskFinds(task);
        if (auto* error = std::get_if<FindBoxError>(&finds)) {
            outcome.failure = FindBoxErrorText(*error);
            return outcome;
        }
        ownFinds = std::get<CompiledTaskFinds>(std::move(finds));
        compiled = &ownFinds;
    }
    TaskMatchers matchers = NewTaskMatchers(*compiled, task);
    WalkState state;
    state.host = &host;
    state.matchers = &matchers;
    try {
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
    } catch (const MatchFailure& failure) {
        outcome.failure = failure.what();
        return outcome;
    }
    outcome.changed = state.DocumentChanged;
    return outcome;
}

bool LineWalk(LineBuffer& buffer, const EditTask& task, WalkHost& host)
{
    const WalkOutcome outcome = WalkDocument(buffer, task, host);
    return outcome.changed && !outcome.failed();
}
