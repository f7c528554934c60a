#include "core/literal_stretch_replace.h"

#include "core/line_split.h"
#include "core/literal_replace.h"
#include "core/task_finds.h"

#include <algorithm>

namespace {

bool PlainLiteral(const MatchOptions& match)
{
    return !match.RegularExpression && match.MatchCase && !match.WholeWord && !match.PreserveCase;
}

// The word page's plain words as its steps replace them in a UTF-8 line's bytes: every
// occurrence of the first word, and no second word (its pass would search the first one's
// result, new words included).
std::optional<LiteralStretchEdit> WordEdit(const WordSettings& word, const LineBuffer& buffer, const WalkState& state)
{
    if (word.WordMode != WordMode::WordsInLine || word.ReduceSpaces || word.RemoveLeadingControls ||
        word.OldWord1.empty() || !word.OldWord2.empty() || MatcherFor(state, FindBox::OldWord1) != nullptr ||
        MatcherFor(state, FindBox::OldWord2) != nullptr)
        return std::nullopt;
    if (HasSurrogate(word.OldWord1) || HasSurrogate(word.NewWord1) || HasSurrogate(word.OldWord2) ||
        HasSurrogate(word.NewWord2))
        return std::nullopt;
    return LiteralStretchEdit{buffer.encode(word.OldWord1), buffer.encode(word.NewWord1), true};
}

// The text page's one-line old text and new text, replaced in a line's bytes.
std::optional<LiteralStretchEdit> TextEdit(const TextSettings& text, const MatchOptions& match,
                                           const LineBuffer& buffer, const WalkState& state)
{
    if (text.TextMode != TextMode::ReplaceTextMode || text.OldText.size() != 1 || text.NewText.size() > 1 ||
        MatcherFor(state, FindBox::OldText) != nullptr)
        return std::nullopt;
    const std::u16string& old = text.OldText.front();
    const std::u16string_view newText = text.NewText.empty() ? std::u16string_view() : text.NewText.front();
    if (old.empty() || HasSurrogate(old) || HasSurrogate(newText))
        return std::nullopt;
    return LiteralStretchEdit{buffer.encode(old), buffer.encode(newText), match.EveryOccurrence};
}

// Whether [from, to) holds more than `most` line breaks, a CR LF counting one.
bool MoreBreaksThan(std::string_view bytes, std::size_t from, std::size_t to, std::size_t most)
{
    const char* at = bytes.data() + from;
    const char* const end = bytes.data() + to;
    for (std::size_t breaks = 0;; ++breaks) {
        at = NextBreakByte(at, end);
        if (at == end)
            return false;
        if (breaks == most)
            return true;
        at = PastBreak(at, end);
    }
}

// Where the line after the one holding `at` starts, or limit.
std::size_t NextLineStart(std::string_view bytes, std::size_t at, std::size_t limit)
{
    const char* const end = bytes.data() + limit;
    const char* lineBreak = NextBreakByte(bytes.data() + at, end);
    if (lineBreak == end)
        return limit;
    return static_cast<std::size_t>(PastBreak(lineBreak, end) - bytes.data());
}

}  // namespace

std::optional<LiteralStretchEdit> LiteralStretchEditOf(const EditTask& task, const LineBuffer& buffer,
                                                       const WalkState& state)
{
    if (!buffer.editsBytes() || IsRecipe(task) || task.TaskKind != TaskKind::Replace || !PlainLiteral(task.match))
        return std::nullopt;
    std::optional<LiteralStretchEdit> edit;
    if (task.ReplaceKind == ReplaceKind::Word)
        edit = WordEdit(task.word, buffer, state);
    else if (task.ReplaceKind == ReplaceKind::Text)
        edit = TextEdit(task.text, task.match, buffer, state);
    // A find across a break is never met inside one line.
    if (edit && (edit->find.empty() || edit->find.find_first_of("\r\n") != std::string::npos))
        return std::nullopt;
    return edit;
}

ReleasedReplacements LiteralStretchPlaces(std::string_view bytes, std::size_t from, std::size_t limit,
                                          const LiteralStretchEdit& edit, const NextFind& nextFind)
{
    ReleasedReplacements places;
    places.from = from;
    places.to = limit;
    places.findSize = edit.find.size();
    places.replacement = edit.replacement;
    std::size_t searchFrom = from;
    std::size_t lastEnd = from;
    while (searchFrom < limit) {
        const std::optional<std::size_t> at = nextFind(searchFrom, limit);
        if (!at)
            break;
        // Places in the same line or the next one extend a run of changed lines.
        if (places.at.empty()) {
            places.firstLineChanged = !MoreBreaksThan(bytes, from, *at, 0);
            places.changedRuns = 1;
        } else if (MoreBreaksThan(bytes, lastEnd, *at, 1)) {
            ++places.changedRuns;
        }
        places.at.push_back(*at);
        lastEnd = *at + edit.find.size();
        searchFrom = edit.everyOccurrence ? lastEnd : NextLineStart(bytes, lastEnd, limit);
    }
    // The last line ends at limit, with its break or at the end of the bytes without one.
    if (!places.at.empty()) {
        const bool endsWithBreak = limit > from && (bytes[limit - 1] == '\n' || bytes[limit - 1] == '\r');
        places.lastLineChanged = !MoreBreaksThan(bytes, lastEnd, limit, endsWithBreak ? 1 : 0);
    }
    return places;
}

std::size_t LiteralStretchEnd(std::string_view bytes, std::size_t from, std::size_t most)
{
    if (bytes.size() - from <= most)
        return bytes.size();
    // A CR LF is never cut in two.
    return EndOfLinesBefore(bytes, from, from + most);
}
