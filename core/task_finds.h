#pragma once

#include "core/edit_task.h"
#include "core/matcher.h"
#include "core/walk_state.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

// The find boxes of the task pages, named by their task keys.
enum class FindBox {
    OldWord1,
    OldWord2,
    BetweenFirst,
    BetweenSecond,
    OldText,
    RangeFrom,
    RangeTo,
    LineTerm1,
    LineTerm2,
    AnchorWord,
    // The new texts that go with a pattern: their group references are checked too.
    NewWord1,
    NewWord2,
    NewText,
};
constexpr std::size_t kFindBoxCount = 13;
constexpr bool IsNewTextBox(FindBox box)
{
    return box == FindBox::NewWord1 || box == FindBox::NewWord2 || box == FindBox::NewText;
}
std::string_view FindBoxKey(FindBox box);

// A find text of the task that does not compile, or a new text that cannot stand for its matches.
struct FindBoxError {
    FindBox box;
    PatternError error;
    std::size_t step = 0;  // in a recipe, the 1-based place of the step in its list; 0 outside one
};
// "OldWord1: the regular expression is not valid at position 4: missing closing parenthesis",
// after "step 2: " in a recipe
std::string FindBoxErrorText(const FindBoxError& error);

// The compiled find texts of the boxes the task's page uses, built once per run and
// shared by its walks. A box without one is an exact literal (or empty) and keeps the
// plain search.
struct CompiledTaskFinds {
    std::array<std::shared_ptr<const CompiledFind>, kFindBoxCount> boxes;
    std::vector<std::shared_ptr<const CompiledFind>> oldTextLines;  // a multi-line OldText, line by line
    std::vector<CompiledTaskFinds> steps;  // a recipe's, one for each of EditsOf(task), in order
};
std::variant<CompiledTaskFinds, FindBoxError> CompileTaskFinds(const EditTask& task);

// The one-line find boxes the task's page reads, in the order the page shows them, with their
// texts (a multi-line OldText has none): what a find lists matches of.
struct TaskFindBox {
    FindBox box;
    const std::u16string* text;
};
std::vector<TaskFindBox> FindBoxesOf(const EditTask& task);

// The first find text of the task that does not compile, if any.
std::optional<FindBoxError> TaskPatternError(const EditTask& task);

// One walk's matchers over the compiled finds; null where the plain search applies,
// except the one-line OldText with EveryOccurrence, which always has one.
struct TaskMatchers {
    std::array<std::unique_ptr<Matcher>, kFindBoxCount> boxes;
    std::vector<std::unique_ptr<Matcher>> oldTextLines;

    Matcher* operator[](FindBox box) const { return boxes[static_cast<std::size_t>(box)].get(); }
};
TaskMatchers NewTaskMatchers(const CompiledTaskFinds& finds, const EditTask& task);

// The walk's matcher for box, or null for the plain search (also for a step called
// outside a walk).
inline Matcher* MatcherFor(const WalkState& state, FindBox box)
{
    return state.matchers != nullptr ? (*state.matchers)[box] : nullptr;
}

// A find text as an edit searches it: through its matcher, or plainly as FindPos does.
struct FindText {
    std::u16string_view text;
    Matcher* matcher = nullptr;

    FindText(const WalkState& state, FindBox box, std::u16string_view findText)
        : text(findText), matcher(MatcherFor(state, box))
    {
    }
    FindText(std::u16string_view findText, Matcher* findMatcher) : text(findText), matcher(findMatcher) {}

    // The first match at or after the 0-based from; an empty text matches nowhere.
    std::optional<MatchSpan> find(std::u16string_view line, std::size_t from = 0) const
    {
        if (matcher != nullptr)
            return matcher->find(line, from);
        if (text.empty() || from > line.size())
            return std::nullopt;
        const std::size_t at = line.find(text, from);
        if (at == std::u16string_view::npos)
            return std::nullopt;
        return MatchSpan{at, at + text.size()};
    }
};
