#include "core/document_find.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t kLinesReleasedAtOnce = 256;  // a test's line counts stand around it

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Measures a line's matches in its UTF-8 form, going on from the last one measured, so that
// a line of any number of matches is measured in one pass.
class Utf8Measure {
public:
    Utf8Measure(const LineBuffer& buffer, std::u16string_view line) : buffer_(buffer), line_(line) {}
    // The byte offset of unit offset at, which is at or after the last one asked.
    std::size_t at(std::size_t at)
    {
        bytes_ += size(line_.substr(units_, at - units_));
        units_ = at;
        return bytes_;
    }

private:
    // A UTF-8 file's lines are its own bytes, invalid ones included: measured as the file
    // encodes them, they point into the line it prints.
    std::size_t size(std::u16string_view text) const
    {
        return buffer_.editsBytes() ? buffer_.encode(text).size() : Utf8Size(text);
    }
    const LineBuffer& buffer_;
    std::u16string_view line_;
    std::size_t units_ = 0;
    std::size_t bytes_ = 0;
};

// The next match of each find text from a place on, leftmost first.
class LeftmostMatches {
public:
    LeftmostMatches(const std::vector<FindText>& finds, std::u16string_view line)
        : finds_(finds), line_(line), next_(finds.size()), over_(finds.size(), false)
    {
    }
    std::optional<MatchSpan> from(std::size_t from)
    {
        std::optional<MatchSpan> best;
        for (std::size_t k = 0; k < finds_.size(); ++k) {
            if (over_[k])
                continue;
            if (!next_[k] || next_[k]->begin < from)
                next_[k] = finds_[k].find(line_, from);
            if (!next_[k]) {
                over_[k] = true;
                continue;
            }
            if (!best || next_[k]->begin < best->begin)
                best = next_[k];
        }
        return best;
    }

private:
    const std::vector<FindText>& finds_;
    std::u16string_view line_;
    std::vector<std::optional<MatchSpan>> next_;
    std::vector<bool> over_;
};

// What the search of a line reuses from one line to the next.
struct LineScratch {
    std::vector<ByteSpan> part;  // the matches not yet told
    std::string utf8;            // the line's UTF-8 form, when it is not the file's own bytes
};

// Tells the matches of line i, at most matchesAtOnce at a time; answers how many there were.
std::size_t FindInLine(const LineBuffer& buffer, std::size_t i, const std::vector<FindText>& finds,
                       std::size_t matchesAtOnce, LineScratch& scratch, const std::function<void(const FoundLine&)>& found)
{
    const std::u16string_view line = buffer.line(i);
    LeftmostMatches matches(finds, line);
    Utf8Measure measure(buffer, line);
    FoundLine told{i + 1, {}, {}};
    bool textMade = false;
    std::size_t count = 0;
    const auto tell = [&] {
        if (!textMade) {
            textMade = true;
            if (buffer.editsBytes()) {
                told.text = buffer.lineBytes(i);
            } else {
                scratch.utf8.clear();
                AppendUtf8(scratch.utf8, line);
                told.text = scratch.utf8;
            }
        }
        told.matches = scratch.part;
        found(told);
        scratch.part.clear();
    };
    for (std::size_t from = 0; from <= line.size();) {
        const std::optional<MatchSpan> match = matches.from(from);
        if (!match)
            break;
        const std::size_t begin = measure.at(match->begin);
        scratch.part.push_back({begin, measure.at(match->end)});
        ++count;
        if (scratch.part.size() >= matchesAtOnce)
            tell();
        from = NextSearchStart(line, *match);
    }
    if (!scratch.part.empty())
        tell();
    return count;
}

// A word task whose old words are the find texts: the gate passes over exactly the lines
// that hold none of their bytes. Finds of several edits, each with its own match options,
// are not gated.
EditTask GateTaskFor(const EditTask& task, const std::vector<TaskFindBox>& boxes, std::size_t edits)
{
    EditTask gate;
    gate.match = task.match;
    gate.TaskKind = TaskKind::Replace;
    gate.ReplaceKind = ReplaceKind::Word;
    gate.word.WordMode = WordMode::WordsInLine;
    if (boxes.size() > 2 || edits > 1) {
        gate.TaskKind = TaskKind::None;  // never gated
        return gate;
    }
    if (!boxes.empty())
        gate.word.OldWord1 = *boxes[0].text;
    if (boxes.size() == 2)
        gate.word.OldWord2 = *boxes[1].text;
    return gate;
}

}  // namespace

void AppendUtf8(std::string& out, std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
}

std::size_t Utf8Size(std::u16string_view text)
{
    std::size_t size = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80)
            size += 1;
        else if (unit < 0x800)
            size += 2;
        else if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            size += 4;
            ++i;
        } else
            size += 3;
    }
    return size;
}

std::optional<DocumentFind> DocumentFind::ForTask(const EditTask& task, const CompiledTaskFinds& compiled)
{
    const std::vector<const EditTask*> edits = EditsOf(task);
    std::vector<EditFinds> found;
    for (std::size_t k = 0; k < edits.size(); ++k) {
        std::vector<TaskFindBox> boxes = FindBoxesOf(*edits[k]);
        std::erase_if(boxes, [](const TaskFindBox& box) { return box.text->empty(); });
        if (!boxes.empty())
            found.push_back({edits[k], IsRecipe(task) ? &compiled.steps[k] : &compiled, std::move(boxes)});
    }
    if (found.empty())
        return std::nullopt;
    return DocumentFind(std::move(found));
}

DocumentFind::DocumentFind(std::vector<EditFinds> edits)
    : edits_(std::move(edits)), gateTask_(GateTaskFor(*edits_[0].edit, edits_[0].boxes, edits_.size()))
{
}

DocumentFind::Outcome DocumentFind::findAll(LineBuffer& buffer, WalkHost& host,
                                            const std::function<void(const FoundLine&)>& found,
                                            std::size_t matchesAtOnce, std::size_t gateWindowBytes) const
{
    Outcome outcome;
    try {
        findLines(buffer, host, found, matchesAtOnce, gateWindowBytes, outcome);
    } catch (const MatchFailure& failure) {
        outcome.failure = failure.what();
    }
    return outcome;
}

bool DocumentFind::holdsNoFindText(const LineBuffer& buffer) const
{
    if (!buffer.keepsBytes())
        return false;
    const GateTexts gate = GateTextsOf(gateTask_);
    if (!gate.gated || gate.texts.empty())
        return false;
    const std::string_view bytes = buffer.sourceBytes();
    for (const std::u16string& text : gate.texts) {
        // Half of a pair may match in a decoded line where the bytes cannot show it.
        if (std::any_of(text.begin(), text.end(), [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }))
            return false;
        if (bytes.find(buffer.encode(text)) != std::string_view::npos)
            return false;
    }
    return true;
}

// Lets go unsplit, as one stretch, the lines from i on that the gate knows hold no find
// text; answers how many. The line at i is split already, so a find on every line costs
// one look more, not a scan.
std::size_t DocumentFind::passQuietLines(LineBuffer& buffer, LineGate& gate, std::size_t i)
{
    if (!gate.passesLines())
        return 0;
    const std::optional<std::size_t> from = buffer.sourceOf(i);
    if (!from)
        return 0;
    const std::size_t end = gate.quietLinesEnd(buffer, *from, *from + buffer.lineBytes(i).size());
    if (end <= *from || !buffer.untouchedFrom(i))
        return 0;
    buffer.releaseBefore(i);
    if (buffer.released() != i || !buffer.untouchedFrom(i))
        return 0;
    return buffer.releaseUntouchedUpTo(i, end);
}

void DocumentFind::findLines(LineBuffer& buffer, WalkHost& host, const std::function<void(const FoundLine&)>& found,
                             std::size_t matchesAtOnce, std::size_t gateWindowBytes, Outcome& outcome) const
{
    if (holdsNoFindText(buffer))
        return;
    matchesAtOnce = std::max<std::size_t>(matchesAtOnce, 1);
    std::vector<TaskMatchers> matchers;
    std::vector<FindText> finds;
    matchers.reserve(edits_.size());
    for (const EditFinds& edit : edits_) {
        matchers.push_back(NewTaskMatchers(*edit.compiled, *edit.edit));
        for (const TaskFindBox& box : edit.boxes)
            finds.emplace_back(*box.text, matchers.back()[box.box]);
    }
    GateSettings gateSettings;
    gateSettings.windowBytes = gateWindowBytes;
    LineGate gate(buffer, gateTask_, gateSettings);
    LineScratch scratch;
    std::size_t i = 0;
    for (std::size_t looked = 0; buffer.hasLine(i); ++i) {
        if (looked++ % 64 == 0 && host.StopRequested()) {
            outcome.stopped = true;
            break;
        }
        if (const std::size_t passed = passQuietLines(buffer, gate, i)) {
            i += passed - 1;
            continue;
        }
        if (gate.mayChange(buffer, i)) {
            if (const std::size_t matches = FindInLine(buffer, i, finds, matchesAtOnce, scratch, found)) {
                outcome.matches += matches;
                ++outcome.lines;
            }
            buffer.releaseViews();
        }
        // Passed lines go a few at a time: each release costs more than the lines it holds.
        if (i % kLinesReleasedAtOnce == 0)
            buffer.releaseBefore(i + 1);
    }
    buffer.releaseBefore(i);
}
