#include "run/validate_edit_task.h"

#include "core/task_finds.h"

#include <optional>

namespace {

constexpr std::nullopt_t NoRefusal = std::nullopt;

std::optional<Refusal> RefuseIf(bool condition, Refusal refusal)
{
    return condition ? std::optional<Refusal>(refusal) : NoRefusal;
}

// One old word is enough for WordsInLine, but ContentBetween needs both its delimiters: with only
// the first filled in it is refused.
std::optional<Refusal> WordRefusal(const WordSettings& word)
{
    switch (word.WordMode) {
    case WordMode::WordsInLine:
        return RefuseIf(word.OldWord1.empty() && word.OldWord2.empty(), Refusal::NoOldWord);
    case WordMode::ContentBetween:
        return RefuseIf(word.BetweenFirst.empty() || word.BetweenSecond.empty(), Refusal::NoContentDelimiters);
    case WordMode::LengthInLine: return NoRefusal;
    // Without a word mode the task still has work to do if one of these two options is on.
    case WordMode::WordModeNone:
        return RefuseIf(!word.ReduceSpaces && !word.RemoveLeadingControls, Refusal::NoWordSettings);
    }
    return NoRefusal;
}

std::optional<Refusal> LineRefusal(const LineSettings& line)
{
    switch (line.LineMode) {
    case LineMode::LinesByContent:
        // With "foo" and an empty second term, And is refused because both must be given; another
        // join accepts the single term.
        if (line.LineJoin == LineJoin::And)
            return RefuseIf(line.LineTerm1.empty() || line.LineTerm2.empty(), Refusal::NoBothLineTerms);
        return RefuseIf(line.LineTerm1.empty() && line.LineTerm2.empty(), Refusal::NoLineTerms);
    case LineMode::LinesByPosition: return NoRefusal;
    // No line mode is chosen, so one of the empty-line options has to be on.
    case LineMode::LineModeNone:
        return RefuseIf(!line.RemoveEmptyLines && !line.SqueezeEmptyLines, Refusal::NoLineOptions);
    }
    return NoRefusal;
}

std::optional<Refusal> TextRefusal(const TextSettings& text)
{
    if (text.TextMode == TextMode::ReplaceTextMode)
        return RefuseIf(text.OldText.empty(), Refusal::NoOldText);
    // Both empty is tested first to get its own refusal; the two checks after it can then rely on
    // the other end being filled.
    if (text.RangeFrom.empty() && text.RangeTo.empty())
        return Refusal::NoRangeTexts;
    if (text.RangeTo.empty())
        return Refusal::NoRangeTo;
    if (text.RangeFrom.empty())
        return Refusal::NoRangeFrom;
    return NoRefusal;
}

// Adds to the list instead of returning one refusal, because InsertAtWord can lack both its anchor
// and its text; the anchor is reported first.
void CheckInsert(const InsertSettings& insert, std::vector<Refusal>& refusals)
{
    if (insert.InsertMode == InsertMode::InsertAtWord) {
        if (insert.AnchorWord.empty())
            refusals.push_back(Refusal::NoAnchorWord);
        if (insert.InsertText.empty())
            refusals.push_back(Refusal::NoInsertText);
        return;
    }
    // Inserting at a line's head or end reads InsertLineText, other places read InsertText. Text
    // left in the box that is not used does not count, and both cases give the same refusal.
    const bool intoLines = insert.InsertFrom == InsertFrom::LineHead || insert.InsertFrom == InsertFrom::LineEnd;
    if (intoLines ? insert.InsertLineText.empty() : insert.InsertText.empty())
        refusals.push_back(Refusal::NoInsertText);
}

void CheckTask(const EditTask& task, std::vector<Refusal>& refusals)
{
    std::optional<Refusal> refusal;
    if (task.TaskKind == TaskKind::Insert) {
        CheckInsert(task.insert, refusals);
        return;
    }
    // A kind that is neither Insert nor Replace has no boxes to check here and passes.
    if (task.TaskKind != TaskKind::Replace)
        return;
    // Only the settings of the chosen kind are looked at, so empty boxes on the other pages refuse
    // nothing.
    switch (task.ReplaceKind) {
    case ReplaceKind::Word: refusal = WordRefusal(task.word); break;
    case ReplaceKind::Line: refusal = LineRefusal(task.line); break;
    case ReplaceKind::Text: refusal = TextRefusal(task.text); break;
    }
    if (refusal)
        refusals.push_back(*refusal);
}

}  // namespace

std::string TrimControls(const std::string& text)
{
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and get
    // trimmed as controls.
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    // The bound stops the scan in a text made only of controls; begin then equals end and the
    // result is empty. Inner ones stay: "\t a b \n" becomes "a b".
    while (begin < end && isControl(text[begin]))
        ++begin;
    while (end > begin && isControl(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Works on its own copy, so the caller's settings keep the untrimmed text, and the other fields
// pass through as they are.
SaveSettings TrimmedFolders(SaveSettings save)
{
    save.ResultsFolder = TrimControls(save.ResultsFolder);
    save.BackupFolder = TrimControls(save.BackupFolder);
    return save;
}

std::vector<Refusal> ValidateEditTask(const EditTask& task)
{
    std::vector<Refusal> refusals;
    // A recipe is told of its first step that cannot run.
    for (const EditTask* edit : EditsOf(task)) {
        CheckTask(*edit, refusals);
        if (!refusals.empty())
            break;
    }
    // Only a task that passes the page's checks is compiled: an empty box is told first.
    if (refusals.empty() && TaskPatternError(task))
        refusals.push_back(Refusal::InvalidPattern);
    return refusals;
}

std::vector<RefusalNotice> RefusalNoticesOf(const EditTask& task)
{
    // A recipe is told of its first step that cannot run, by the step's place in the list.
    for (std::size_t i = 0; i < task.Steps.size(); ++i) {
        if (!task.Steps[i].Enabled)
            continue;
        std::vector<RefusalNotice> notices = RefusalNoticesOf(task.Steps[i].edit);
        for (RefusalNotice& notice : notices)
            notice.step = i + 1;
        if (!notices.empty())
            return notices;
    }
    if (IsRecipe(task))
        return {};
    std::vector<RefusalNotice> notices;
    for (const Refusal refusal : ValidateEditTask(task))
        notices.emplace_back(refusal, refusal == Refusal::InvalidPattern ? TaskPatternError(task) : std::nullopt);
    return notices;
}

std::string PatternRefusalText(const EditTask& task)
{
    const std::optional<FindBoxError> error = TaskPatternError(task);
    return error ? RefusalNoticeText({Refusal::InvalidPattern, error}) : std::string();
}
