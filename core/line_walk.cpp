#include "core/line_walk.h"

#include "core/insert_ops.h"
#include "core/line_ops.h"
#include "core/recipe_walk.h"
#include "core/replacement_places.h"
#include "core/text_ops.h"
#include "core/word_ops.h"

#include <algorithm>
#include <utility>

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

std::size_t LineSize(const LineBuffer& buffer, std::size_t i)
{
    return buffer.keepsBytes() ? buffer.lineBytes(i).size() : buffer.line(i).size() * sizeof(char16_t);
}

// A host that lets a walk finish: a file being written is edited whole.
class FinishingHost final : public WalkHost {
public:
    explicit FinishingHost(WalkHost& host) : host_(host) {}
    bool StopRequested() const override { return false; }
    void Yield() override { host_.Yield(); }

private:
    WalkHost& host_;
};

}  // namespace

DocumentWalk::DocumentWalk(LineBuffer& buffer, const EditTask& task, WalkHost& host, const CompiledTaskFinds* compiled,
                           const GateSettings& gate)
    : buffer_(buffer), task_(task), host_(host), step_(StepFor(task)), gate_(buffer, task, gate)
{
    over_ = step_ == nullptr;
    if (over_)
        return;
    if (compiled == nullptr) {
        auto finds = CompileTaskFinds(task);
        if (auto* error = std::get_if<FindBoxError>(&finds)) {
            outcome_.failure = FindBoxErrorText(*error);
            over_ = true;
            return;
        }
        ownFinds_ = std::get<CompiledTaskFinds>(std::move(finds));
        compiled = &ownFinds_;
    }
    matchers_ = NewTaskMatchers(*compiled, task);
    state_.host = &host;
    state_.matchers = &matchers_;
    if (gate.stretches.on && gate_.onOneText()) {
        stretchEdit_ = LiteralStretchEditOf(task, buffer, state_);
        stretchBytes_ = std::max<std::size_t>(gate.stretches.bytes, 1);
    }
}

bool DocumentWalk::step(Stops stops)
{
    if (over_ || !buffer_.hasLine(state_.index)) {
        over_ = true;
        return false;
    }
    if (host_.StopRequested()) {
        stopped_ = stops == Stops::BetweenSteps;
        over_ = true;
        return false;
    }
    state_.LineStep = 1;
    host_.Yield();
    stepRan_ = gate_.mayChange(buffer_, state_.index);
    if (stepRan_) {
        const std::size_t at = state_.index;
        ++steppedLines_;
        steppedBytes_ += LineSize(buffer_, at);
        const bool changedBefore = std::exchange(state_.DocumentChanged, false);
        const std::size_t countedBefore = state_.replacements;
        const std::size_t linesBefore = state_.places ? buffer_.count() : 0;
        try {
            step_(buffer_, task_, state_);
        } catch (const MatchFailure& failure) {
            outcome_.failure = failure.what();
            outcome_.changed = false;
            over_ = true;
            return false;
        }
        // An edit that counts no matches changed one place.
        if (state_.DocumentChanged && state_.replacements == countedBefore)
            ++state_.replacements;
        if (state_.places && (state_.DocumentChanged || state_.replacements != countedBefore))
            state_.places->stepped(at, state_.replacements - countedBefore,
                                   static_cast<std::ptrdiff_t>(buffer_.count()) - static_cast<std::ptrdiff_t>(linesBefore));
        if (buffer_.hasLine(at))
            steppedBytes_ += LineSize(buffer_, at);
        state_.DocumentChanged = state_.DocumentChanged || changedBefore;
    }
    buffer_.releaseViews();
    outcome_.changed = state_.DocumentChanged;
    outcome_.replacements = state_.replacements;
    if (state_.endWalk) {
        over_ = true;
        return false;
    }
    state_.index += state_.LineStep;
    return true;
}

std::size_t DocumentWalk::lookBack() const
{
    // Steps look at their line and the lines after it; squeezing empty lines also looks
    // at the line before.
    return task_.TaskKind == TaskKind::Replace && task_.ReplaceKind == ReplaceKind::Line &&
           task_.line.SqueezeEmptyLines;
}

std::optional<std::size_t> DocumentWalk::quietLinesEnd()
{
    if (over_ || !gate_.passesLines() || lookBack() != 0)
        return std::nullopt;
    // The line here is split as its step would split it; while a find text may start in it,
    // nothing is passed over, so that a find on every line costs one look more, not a scan.
    if (!buffer_.hasLine(state_.index))
        return std::nullopt;
    const std::optional<std::size_t> from = buffer_.sourceOf(state_.index);
    if (!from)
        return std::nullopt;
    const std::size_t end = gate_.quietLinesEnd(buffer_, *from, *from + buffer_.lineBytes(state_.index).size());
    if (end <= *from || !buffer_.untouchedFrom(state_.index))
        return std::nullopt;
    return end;
}

bool DocumentWalk::passQuietLines(std::size_t end)
{
    if (buffer_.released() != state_.index || !buffer_.untouchedFrom(state_.index))
        return false;
    const std::size_t passed = buffer_.releaseUntouchedUpTo(state_.index, end);
    state_.index += passed;
    return passed > 0;
}

std::optional<std::pair<std::size_t, std::size_t>> DocumentWalk::literalStretch()
{
    if (over_ || !stretchEdit_ || host_.StopRequested())
        return std::nullopt;
    const std::optional<std::size_t> from = buffer_.untouchedFrom(state_.index);
    if (!from)
        return std::nullopt;
    const std::size_t end = LiteralStretchEnd(buffer_.sourceBytes(), *from, stretchBytes_);
    if (end <= *from)
        return std::nullopt;
    return std::pair{*from, end};
}

bool DocumentWalk::replaceLiteralStretch(std::size_t from, std::size_t end)
{
    // Handing the lines before on may have split the stretch's lines (the last one's, say).
    if (buffer_.released() != state_.index || buffer_.untouchedFrom(state_.index) != from)
        return false;
    host_.Yield();
    ReleasedReplacements places =
        LiteralStretchPlaces(buffer_.sourceBytes(), from, end, *stretchEdit_, [this](std::size_t at, std::size_t limit) {
            return gate_.nextOccurrence(buffer_, at, limit);
        });
    const std::size_t found = places.at.size();
    const std::size_t passed = buffer_.releaseReplacedUpTo(state_.index, std::move(places));
    if (passed == 0)
        return false;
    state_.index += passed;
    state_.replacements += found;
    state_.DocumentChanged = state_.DocumentChanged || found > 0;
    outcome_.changed = state_.DocumentChanged;
    outcome_.replacements = state_.replacements;
    return true;
}

void DocumentWalk::untilChanged(PassedLines passedLines)
{
    // Let go a batch at a time: each release moves the line store's gap to its front.
    constexpr std::size_t kReleaseEvery = 4096;
    const std::size_t back = lookBack();
    while (!outcome_.changed) {
        // Lines no step can change go unsplit, as one stretch of the file's bytes.
        if (passedLines == PassedLines::Released) {
            if (const std::optional<std::size_t> end = quietLinesEnd()) {
                buffer_.releaseBefore(state_.index);
                passQuietLines(*end);
            }
        }
        if (!step(Stops::InSteps))
            break;
        // A line just changed is never let go: the save has yet to write it.
        if (passedLines == PassedLines::Released && !outcome_.changed &&
            state_.index >= buffer_.released() + kReleaseEvery + back)
            buffer_.releaseBefore(state_.index - back);
    }
}

void DocumentWalk::toEnd(const std::function<void(std::size_t)>& passed, Stops stops)
{
    // Lines the gate passed over are still the file's own bytes and cost next to nothing
    // held, so they are handed on in big batches; lines a step looked at in small ones.
    constexpr std::size_t kPassUntouchedEvery = 1024;
    FinishingHost finishingHost(host_);
    if (stops == Stops::BetweenSteps)
        state_.host = &finishingHost;
    const std::size_t back = lookBack();
    std::size_t handedOn = 0;
    while (true) {
        // A plain literal's lines are replaced a stretch at a time, straight in the file's bytes.
        if (passed) {
            if (const auto stretch = literalStretch()) {
                if (state_.index > handedOn) {
                    passed(handedOn = state_.index);
                    steppedLines_ = steppedBytes_ = 0;
                }
                if (replaceLiteralStretch(stretch->first, stretch->second)) {
                    passed(handedOn = state_.index);
                    continue;
                }
            }
        }
        // Lines no step can change are handed on as one stretch of the file's bytes, once
        // the lines before them are (they are let go only by the caller's release).
        if (passed) {
            if (const std::optional<std::size_t> end = quietLinesEnd()) {
                if (state_.index > handedOn) {
                    passed(handedOn = state_.index);
                    steppedLines_ = steppedBytes_ = 0;
                }
                if (passQuietLines(*end))
                    passed(handedOn = state_.index);
            }
        }
        if (!step(stops))
            break;
        const bool steppedEnough = steppedLines_ >= kHandOnSteppedLines || steppedBytes_ >= kHandOnSteppedBytes;
        if (passed && state_.index > back && (steppedEnough || state_.index - back >= handedOn + kPassUntouchedEvery)) {
            handedOn = state_.index - back;
            passed(handedOn);
            steppedLines_ = steppedBytes_ = 0;
        }
    }
    state_.host = &host_;
    if (passed && !outcome_.failed() && !stopped_)
        passed(kEveryLine);
}

WalkOutcome WalkDocument(LineBuffer& buffer, const EditTask& task, WalkHost& host, const CompiledTaskFinds* compiled,
                         const GateSettings& gate, ReplacementPlaces* places)
{
    if (IsRecipe(task))
        return WalkRecipe(buffer, task, host, compiled, gate, places);
    DocumentWalk walk(buffer, task, host, compiled, gate);
    walk.placeReplacements(places);
    walk.toEnd();
    return walk.outcome();
}

bool LineWalk(LineBuffer& buffer, const EditTask& task, WalkHost& host)
{
    const WalkOutcome outcome = WalkDocument(buffer, task, host);
    return outcome.changed && !outcome.failed();
}
