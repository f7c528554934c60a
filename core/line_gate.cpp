#include "core/line_gate.h"


namespace {

constexpr std::size_t kNowhere = SIZE_MAX;

GateTexts Gated(std::initializer_list<const std::u16string*> texts)
{
    GateTexts gate;
    gate.gated = true;
    for (const std::u16string* text : texts)
        if (!text->empty())
            gate.texts.push_back(*text);
    return gate;
}

// A gate on one text that must be there for the step to act: no gate when it is
// empty, since an empty find text may have a meaning of its own.
GateTexts GatedOn(const std::u16string& text)
{
    if (text.empty())
        return {};
    return Gated({&text});
}

GateTexts WordGate(const WordSettings& word)
{
    if (word.ReduceSpaces || word.RemoveLeadingControls)
        return {};
    switch (word.WordMode) {
    case WordMode::WordsInLine: return Gated({&word.OldWord1, &word.OldWord2});
    case WordMode::ContentBetween: return GatedOn(word.BetweenFirst);
    case WordMode::LengthInLine: return {};
    case WordMode::WordModeNone: return Gated({});
    }
    return {};
}

GateTexts LineGateOf(const LineSettings& line)
{
    if (line.RemoveEmptyLines || line.SqueezeEmptyLines || line.LineMode != LineMode::LinesByContent ||
        line.LineRule != LineRule::ReplaceIncluding)
        return {};
    // Empty terms match nothing; a line with neither term is never replaced.
    return Gated({&line.LineTerm1, &line.LineTerm2});
}

GateTexts TextGate(const TextSettings& text)
{
    if (text.TextMode == TextMode::ReplaceRangeMode)
        return GatedOn(text.RangeFrom);
    if (text.OldText.empty())
        return Gated({});
    return GatedOn(text.OldText.front());
}

// Where needle next lies in bytes at or after from.
std::size_t NextOccurrence(std::string_view bytes, std::string_view needle, std::size_t from)
{
    const std::size_t at = bytes.find(needle, from);
    return at == std::string_view::npos ? kNowhere : at;
}

}  // namespace

GateTexts GateTextsOf(const EditTask& task)
{
    // Patterns and letter-case folding match texts whose bytes differ from the find text's.
    if (task.match.RegularExpression || !task.match.MatchCase)
        return {};
    switch (task.TaskKind) {
    case TaskKind::Replace:
        switch (task.ReplaceKind) {
        case ReplaceKind::Word: return WordGate(task.word);
        case ReplaceKind::Line: return LineGateOf(task.line);
        case ReplaceKind::Text: return TextGate(task.text);
        }
        return {};
    case TaskKind::Insert:
        return task.insert.InsertMode == InsertMode::InsertAtWord ? GatedOn(task.insert.AnchorWord) : GateTexts{};
    case TaskKind::None: return {};
    }
    return {};
}

LineGate::LineGate(const LineBuffer& buffer, const EditTask& task)
{
    if (!buffer.keepsBytes())
        return;
    const GateTexts gate = GateTextsOf(task);
    gated_ = gate.gated;
    for (const std::u16string& text : gate.texts) {
        needles_.push_back(buffer.encode(text));
        next_.push_back(NextOccurrence(buffer.sourceBytes(), needles_.back(), 0));
        searchedFrom_.push_back(0);
    }
}

bool LineGate::mayChange(const LineBuffer& buffer, std::size_t i)
{
    if (!gated_)
        return true;
    const std::optional<std::size_t> source = buffer.sourceOf(i);
    if (!source)
        return true;
    const std::size_t end = *source + buffer.lineBytes(i).size();
    const std::string_view bytes = buffer.sourceBytes();
    for (std::size_t k = 0; k < needles_.size(); ++k) {
        // Lines come in the order of their bytes, so each search starts where the last left off.
        if (next_[k] < *source || *source < searchedFrom_[k]) {
            next_[k] = NextOccurrence(bytes, needles_[k], *source);
            searchedFrom_[k] = *source;
        }
        if (next_[k] != kNowhere && next_[k] + needles_[k].size() <= end)
            return true;
    }
    return false;
}
