#include "core/line_gate.h"

#include "core/line_split.h"

#include <algorithm>
#include <cassert>

namespace {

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

// A lone surrogate in a find text may match half of a pair in a decoded line, which the
// bytes cannot show; such a text is searched only in decoded lines.
bool HasLoneSurrogate(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
        else if (unit >= 0xD800 && unit <= 0xDFFF)
            return true;
    }
    return false;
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

LineGate::LineGate(const LineBuffer& buffer, const EditTask& task, const GateSettings& settings)
    : windowBytes_(std::max<std::size_t>(settings.windowBytes, 1))
{
    if (!buffer.keepsBytes())
        return;
    const GateTexts gate = GateTextsOf(task);
    gated_ = gate.gated && std::none_of(gate.texts.begin(), gate.texts.end(), HasLoneSurrogate);
    for (const std::u16string& text : gate.texts)
        finds_.push_back({buffer.encode(text), finds_.size()});
    const std::string_view bytes = buffer.sourceBytes();
    if (gated_ && !finds_.empty() && FindScanPays(bytes.size(), settings.scan)) {
        std::vector<std::string> needles;
        for (const Search& find : finds_)
            needles.push_back(find.needle);
        scan_ = std::make_unique<FindScan>(bytes, std::move(needles), settings.scan);
    }
    for (Search& find : finds_)
        searchFrom(find, bytes, 0);
}

void LineGate::searchFrom(Search& find, std::string_view bytes, std::size_t from)
{
    find.from = from;
    find.to = from;
    searchOn(find, bytes);
}

void LineGate::searchOn(Search& find, std::string_view bytes)
{
    if (scan_ && find.to < bytes.size()) {
        const FindScan::Answer answer = scan_->next(find.index, find.to);
        if (answer.known) {
            find.found = answer.found;
            find.at = answer.at;
            if (!answer.found)
                find.to = answer.to;
            return;
        }
        // A find on nearly every line is met as soon as it is searched for here; the scan's
        // threads would only take the file's pages and the cache from the walk.
        if (answer.crowded)
            scan_.reset();
    }
    // A match may start in the window and end past it, so the window's last
    // needle.size() - 1 bytes are searched as part of it.
    const std::size_t start = find.to;
    const std::size_t windowEnd = start + std::min(windowBytes_, bytes.size() - start);
    const std::string_view window = bytes.substr(0, std::min(bytes.size(), windowEnd + find.needle.size() - 1));
    const std::size_t at = start < window.size() ? window.find(find.needle, start) : std::string_view::npos;
    find.found = at != std::string_view::npos;
    find.at = at;
    find.to = windowEnd;
}

bool LineGate::mayHold(Search& find, std::string_view bytes, std::size_t lineStart, std::size_t lineEnd)
{
    const std::size_t length = find.needle.size();
    if (lineEnd - lineStart < length)
        return false;
    // Lines come in the order of their bytes, so each search goes on where the last stopped.
    if (lineStart < find.from || (find.found && find.at < lineStart) || (!find.found && lineStart > find.to))
        searchFrom(find, bytes, lineStart);
    // Each round either answers or moves find.to a window on, toward the end of the bytes.
    while (!find.found && find.to + length <= lineEnd)
        searchOn(find, bytes);
    return find.found && find.at + length <= lineEnd;
}

bool LineGate::mayChange(const LineBuffer& buffer, std::size_t i)
{
    if (!gated_)
        return true;
    const std::optional<std::size_t> source = buffer.sourceOf(i);
    if (!source)
        return true;
    const std::size_t end = *source + buffer.lineBytes(i).size();
    for (Search& find : finds_)
        if (mayHold(find, buffer.sourceBytes(), *source, end))
            return true;
    return false;
}

std::size_t LineGate::firstPossible(Search& find, std::string_view bytes, std::size_t from)
{
    if (from < find.from || (find.found && find.at < from) || (!find.found && from > find.to))
        searchFrom(find, bytes, from);
    // A window searched up to from itself says nothing past it yet.
    while (!find.found && find.to <= from && find.to < bytes.size())
        searchOn(find, bytes);
    return find.found ? find.at : std::min(find.to, bytes.size());
}

std::size_t LineGate::quietLinesEnd(const LineBuffer& buffer, std::size_t from, std::size_t lineEnd)
{
    if (!gated_)
        return from;
    const std::string_view bytes = buffer.sourceBytes();
    std::size_t quietTo = bytes.size();
    for (Search& find : finds_)
        if ((quietTo = std::min(quietTo, firstPossible(find, bytes, from))) < lineEnd)
            return from;
    if (quietTo >= bytes.size())
        return bytes.size();
    // Every line that ends before quietTo holds no find text: the stretch ends after the
    // last break before it (both bytes of a CR LF, which no find text starts inside of a line).
    const std::size_t end = EndOfLinesBefore(bytes, lineEnd, quietTo);
    return end == lineEnd ? from : end;
}

std::optional<std::size_t> LineGate::nextOccurrence(const LineBuffer& buffer, std::size_t from, std::size_t limit)
{
    assert(onOneText());
    Search& find = finds_.front();
    const std::string_view bytes = buffer.sourceBytes();
    // Each round finds it or learns of more bytes without it.
    while (from < limit) {
        const std::size_t at = firstPossible(find, bytes, from);
        if (find.found)
            return at + find.needle.size() <= limit ? std::optional<std::size_t>(at) : std::nullopt;
        if (at <= from)
            return std::nullopt;
        from = at;
    }
    return std::nullopt;
}
