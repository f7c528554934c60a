#pragma once

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/line_gate.h"
#include "core/literal_stretch_replace.h"
#include "core/task_finds.h"
#include "core/walk_state.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

// More lines than any buffer holds.
inline constexpr std::size_t kEveryLine = SIZE_MAX;
// A walk that hands on the lines it passed holds the lines its steps looked at until there
// are this many, or until they held this many bytes: handing on costs more than a short line.
inline constexpr std::size_t kHandOnSteppedLines = 64;
inline constexpr std::size_t kHandOnSteppedBytes = 1 << 16;

struct WalkOutcome {
    bool changed = false;
    // The matches the edit replaced, or for an edit that replaces no matches (lines, inserts,
    // clean-ups) the places it changed, one a step.
    std::size_t replacements = 0;
    // Why the walk could not finish (a match past the engine's limits); the buffer is
    // then partly edited and must not be saved.
    std::string failure;
    bool failed() const { return !failure.empty(); }
};

// Visits the buffer's lines from the top, calling the step of the task's page at
// each index. It may pause after the first step that changes the document, so that
// a run can decide to write the file before the rest of it is edited, and then go
// on while the lines it has passed are written out. It makes one edit: a recipe of
// several steps is walked by WalkRecipe.
class DocumentWalk {
public:
    // compiled holds the run's compiled find texts; without it they are compiled here.
    DocumentWalk(LineBuffer& buffer, const EditTask& task, WalkHost& host, const CompiledTaskFinds* compiled = nullptr,
                 const GateSettings& gate = {});

    // Walks until a step has changed the document, or to the end. With Released, the
    // lines it passes unchanged are let go as it goes (a save while walking writes them
    // as the file's own bytes), so a file of any number of lines is not held line by line.
    enum class PassedLines { Kept, Released };
    void untilChanged(PassedLines passedLines = PassedLines::Kept);
    // Where a stop request ends the walk: inside a step as well (an edit in memory), or only
    // between steps, so that no line is left half-edited (a file being written, whose walk is
    // then stopped(): what it wrote is dropped).
    enum class Stops { InSteps, BetweenSteps };
    // Walks to the end. Once a step is done, passed(n) says that lines before n are final:
    // no later step looks at them or changes them; at the end n is kEveryLine. Lines are
    // told in batches (see kHandOnSteppedLines).
    void toEnd(const std::function<void(std::size_t)>& passed = {}, Stops stops = Stops::InSteps);
    const WalkOutcome& outcome() const { return outcome_; }
    // Tells places of each step that changes the document; none by default, at no cost.
    // Where the replacements go is told line by line, so stretches are then stepped line by line.
    void placeReplacements(ReplacementPlaces* places)
    {
        state_.places = places;
        if (places)
            stretchEdit_.reset();
    }
    // Whether a stop ended a finishing walk before its end: what it wrote must be dropped.
    bool stopped() const { return stopped_; }

private:
    // One step at the current index; false when the walk is over.
    bool step(Stops stops);
    // How many lines before the current one a step may still look at.
    std::size_t lookBack() const;
    // Where the lines from the current one on that no step can change end in the file's
    // bytes, when they may be let go in bulk (every line before the current one released).
    std::optional<std::size_t> quietLinesEnd();
    // Lets those lines go unsplit and moves past them; answers whether there were any.
    bool passQuietLines(std::size_t end);
    // For an edit the walk may make in the file's bytes: where a stretch of whole lines from
    // the current one starts and ends, when it may be replaced there (see LiteralStretchEdit).
    std::optional<std::pair<std::size_t, std::size_t>> literalStretch();
    // Replaces the edit's find in that stretch and lets its lines go, once every line before
    // it is released; answers whether it did.
    bool replaceLiteralStretch(std::size_t from, std::size_t end);

    using StepFunction = void (*)(LineBuffer&, const EditTask&, WalkState&);
    LineBuffer& buffer_;
    const EditTask& task_;
    WalkHost& host_;
    StepFunction step_ = nullptr;
    CompiledTaskFinds ownFinds_;
    TaskMatchers matchers_;
    WalkState state_;
    LineGate gate_;
    std::optional<LiteralStretchEdit> stretchEdit_;  // set when the walk may replace stretches whole
    std::size_t stretchBytes_ = kLiteralStretchBytes;
    bool stepRan_ = false;  // the gate let the last step look at its line
    // Since the walk last handed lines on: lines its steps looked at, and their bytes before
    // and after the step.
    std::size_t steppedLines_ = 0;
    std::size_t steppedBytes_ = 0;
    bool over_ = false;
    bool stopped_ = false;
    WalkOutcome outcome_;
};

// The whole walk, for a caller that needs no pause; a recipe's steps each in turn.
WalkOutcome WalkDocument(LineBuffer& buffer, const EditTask& task, WalkHost& host,
                         const CompiledTaskFinds* compiled = nullptr, const GateSettings& gate = {},
                         ReplacementPlaces* places = nullptr);

// The same walk, answering whether the document was changed; a failed walk counts
// as unchanged.
bool LineWalk(LineBuffer& buffer, const EditTask& task, WalkHost& host);
