#include "core/task_finds.h"

#include "core/preserve_case.h"

#include <utility>

namespace {

// text points into the task, so the task must stay alive and unchanged while the list is in use.
// newBox matters only when newTexts has entries: it names the box to blame for a bad one.
struct BoxText {
    FindBox box;
    const std::u16string* text;
    bool patternAllowed;
    FindBox newBox = FindBox::NewText;
    std::vector<std::u16string> newTexts = {};  // what replaces a match
};

// The find boxes the task's page reads, in the order the page shows them.
std::vector<BoxText> boxesOf(const EditTask& task)
{
    const WordSettings& word = task.word;
    const TextSettings& text = task.text;
    if (task.TaskKind == TaskKind::Insert) {
        if (task.insert.InsertMode == InsertMode::InsertAtWord)
            return {{FindBox::AnchorWord, &task.insert.AnchorWord, true}};
        return {};
    }
    // An empty list means there is nothing to compile, so the task cannot fail here.
    if (task.TaskKind != TaskKind::Replace)
        return {};
    switch (task.ReplaceKind) {
    case ReplaceKind::Word:
        if (word.WordMode == WordMode::WordsInLine)
            return {{FindBox::OldWord1, &word.OldWord1, true, FindBox::NewWord1, {word.NewWord1}},
                    {FindBox::OldWord2, &word.OldWord2, true, FindBox::NewWord2, {word.NewWord2}}};
        // With patternAllowed false the text stays literal even when RegularExpression is on;
        // match case and whole word still apply to it.
        if (word.WordMode == WordMode::ContentBetween)
            return {{FindBox::BetweenFirst, &word.BetweenFirst, false},
                    {FindBox::BetweenSecond, &word.BetweenSecond, false}};
        return {};
    case ReplaceKind::Line:
        if (task.line.LineMode == LineMode::LinesByContent)
            return {{FindBox::LineTerm1, &task.line.LineTerm1, true}, {FindBox::LineTerm2, &task.line.LineTerm2, true}};
        return {};
    case ReplaceKind::Text:
        if (text.TextMode == TextMode::ReplaceRangeMode)
            return {{FindBox::RangeFrom, &text.RangeFrom, false}, {FindBox::RangeTo, &text.RangeTo, false}};
        // Only a one-line old text is a box of its own here. Two or more lines are compiled one by
        // one in CompileTaskFinds.
        if (text.OldText.size() == 1)
            return {{FindBox::OldText, &text.OldText.front(), true, FindBox::NewText, text.NewText}};
        return {};
    }
    return {};
}

}  // namespace

std::string_view FindBoxKey(FindBox box)
{
    switch (box) {
    case FindBox::OldWord1: return "OldWord1";
    case FindBox::OldWord2: return "OldWord2";
    case FindBox::BetweenFirst: return "BetweenFirst";
    case FindBox::BetweenSecond: return "BetweenSecond";
    case FindBox::OldText: return "OldText";
    case FindBox::RangeFrom: return "RangeFrom";
    case FindBox::RangeTo: return "RangeTo";
    case FindBox::LineTerm1: return "LineTerm1";
    case FindBox::LineTerm2: return "LineTerm2";
    case FindBox::AnchorWord: return "AnchorWord";
    case FindBox::NewWord1: return "NewWord1";
    case FindBox::NewWord2: return "NewWord2";
    case FindBox::NewText: return "NewText";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // about a missing box.
    return {};
}

std::string FindBoxErrorText(const FindBoxError& error)
{
    const char* what = IsNewTextBox(error.box) ? ": the new text is not valid at position "
                                               : ": the regular expression is not valid at position ";
    const std::string step = error.step != 0 ? "step " + std::to_string(error.step) + ": " : std::string();
    return step + std::string(FindBoxKey(error.box)) + what +
           std::to_string(error.error.position) + ": " + error.error.reason;
}

namespace {

std::variant<CompiledTaskFinds, FindBoxError> compileRecipeFinds(const EditTask& recipe)
{
    CompiledTaskFinds finds;
    for (std::size_t i = 0; i < recipe.Steps.size(); ++i) {
        if (!recipe.Steps[i].Enabled)
            continue;
        auto step = CompileTaskFinds(recipe.Steps[i].edit);
        if (auto* error = std::get_if<FindBoxError>(&step)) {
            error->step = i + 1;
            return *error;
        }
        finds.steps.push_back(std::get<CompiledTaskFinds>(std::move(step)));
    }
    return finds;
}

}  // namespace

std::variant<CompiledTaskFinds, FindBoxError> CompileTaskFinds(const EditTask& task)
{
    if (IsRecipe(task))
        return compileRecipeFinds(task);
    CompiledTaskFinds finds;
    for (const BoxText& box : boxesOf(task)) {
#ifdef QUENBROOK_NO_PCRE2
        if (task.match.PreserveCase && !box.newTexts.empty() && !box.text->empty())
            return FindBoxError{box.box, {1, "this build has no Unicode case mappings (ICU): preserve case is not "
                                             "available"}};
#endif
        CompileResult compiled = CompileFind(*box.text, task.match, box.patternAllowed);
        if (auto* error = std::get_if<PatternError>(&compiled))
            return FindBoxError{box.box, std::move(*error)};
        std::shared_ptr<const CompiledFind> find = std::get<0>(std::move(compiled));
        for (const std::u16string& newText : box.newTexts)
            if (find)
                if (std::optional<PatternError> error = find->replacementError(newText))
                    return FindBoxError{box.newBox, std::move(*error)};
        finds.boxes[static_cast<std::size_t>(box.box)] = std::move(find);
    }
    const bool multiLineOldText = task.TaskKind == TaskKind::Replace && task.ReplaceKind == ReplaceKind::Text &&
                                  task.text.TextMode == TextMode::ReplaceTextMode && task.text.OldText.size() >= 2;
    if (multiLineOldText) {
        for (const std::u16string& line : task.text.OldText) {
            // A literal fails only where its match options need a matcher the build lacks.
            CompileResult compiled = CompileFind(line, task.match, false);
            if (auto* error = std::get_if<PatternError>(&compiled))
                return FindBoxError{FindBox::OldText, std::move(*error)};
            finds.oldTextLines.push_back(std::get<0>(std::move(compiled)));
        }
    }
    return finds;
}

std::vector<TaskFindBox> FindBoxesOf(const EditTask& task)
{
    std::vector<TaskFindBox> boxes;
    for (const BoxText& box : boxesOf(task))
        boxes.push_back({box.box, box.text});
    return boxes;
}

std::optional<FindBoxError> TaskPatternError(const EditTask& task)
{
    // Does the full compile and drops the result, so it finds exactly the errors that
    // CompileTaskFinds would.
    auto compiled = CompileTaskFinds(task);
    if (auto* error = std::get_if<FindBoxError>(&compiled))
        return *error;
    return std::nullopt;
}

TaskMatchers NewTaskMatchers(const CompiledTaskFinds& finds, const EditTask& task)
{
    TaskMatchers matchers;
    for (std::size_t i = 0; i < kFindBoxCount; ++i)
        if (finds.boxes[i])
            matchers.boxes[i] = finds.boxes[i]->newMatcher();
    for (const auto& line : finds.oldTextLines)
        matchers.oldTextLines.push_back(line ? line->newMatcher() : nullptr);
    const auto oldText = static_cast<std::size_t>(FindBox::OldText);
    if (task.match.EveryOccurrence && !matchers.boxes[oldText] && task.text.OldText.size() == 1)
        matchers.boxes[oldText] = NewExactMatcher(task.text.OldText.front());
#ifndef QUENBROOK_NO_PCRE2
    // A plain find keeps the plain search unless its replacements take the case of their matches.
    if (task.match.PreserveCase) {
        for (const BoxText& box : boxesOf(task)) {
            if (box.newTexts.empty() || box.text->empty())
                continue;
            std::unique_ptr<Matcher>& matcher = matchers.boxes[static_cast<std::size_t>(box.box)];
            matcher = NewPreserveCaseMatcher(matcher ? std::move(matcher) : NewExactMatcher(*box.text));
        }
    }
#endif
    return matchers;
}
