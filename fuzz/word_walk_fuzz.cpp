// The "replace Word" page over random lines and settings: it never crashes or
// hangs, keeps the line count, and where the literal steps are written out it
// gives their result.

#include "fuzz/fuzz_check.h"
#include "fuzz/walk_input.h"
#include "tests/core/word_literal_steps.h"

namespace {

// Draws every setting from the fuzzer's bytes in a fixed order. Moving, adding or removing a draw
// changes what the later ones receive, so a saved input would then stand for a different case.
WordSettings RandomWordSettings(WalkInput& input)
{
    WordSettings s;
    s.WordMode = input.pick(
        {WordMode::WordsInLine, WordMode::ContentBetween, WordMode::LengthInLine, WordMode::WordModeNone});
    s.OldWord1 = input.text(3);
    s.NewWord1 = input.text(4);
    s.OldWord2 = input.text(3);
    s.NewWord2 = input.text(4);
    s.BetweenFirst = input.text(2);
    // The flag makes equal delimiters common; two separate draws would agree mainly when both came
    // out empty.
    s.BetweenSecond = input.flag() ? s.BetweenFirst : input.text(2);
    s.BetweenNewWord = input.text(3);
    s.ReplaceDelimiters = input.flag();
    s.LengthDirection = static_cast<LengthDirection>(input.choice(2));
    s.LengthBegin = input.number();
    s.LengthCount = input.number();
    s.LengthNewWord = input.text(3);
    s.ReduceSpaces = input.flag();
    s.RemoveLeadingControls = input.flag();
    return s;
}

// Tells whether the expected lines can be computed independently. Removing leading controls, the
// length mode, the none mode and an empty delimiter have no literal counterpart here, so those
// cases get only the general checks.
bool HasLiteralTwin(const WordSettings& s)
{
    if (s.RemoveLeadingControls)
        return false;
    if (s.WordMode == WordMode::ContentBetween)
        return !s.BetweenFirst.empty() && !s.BetweenSecond.empty();
    return s.WordMode == WordMode::WordsInLine;
}

// Builds the expected page line by line. The flag is handed to each step and not reset here, so
// the caller must start it at false.
Lines LiteralWordPage(const Lines& before, const WordSettings& s, bool& changed)
{
    Lines after;
    for (const std::u16string& line : before) {
        // With two modes let through by HasLiteralTwin, anything other than WordsInLine is
        // ContentBetween here.
        std::u16string t = s.WordMode == WordMode::WordsInLine ? LiteralWordsInLine(line, s, changed)
                                                               : LiteralContentBetween(line, s, changed);
        // Spaces are reduced after the replacement, so those brought in by the new words are
        // reduced too.
        if (s.ReduceSpaces)
            t = LiteralReduceSpaces(t, changed);
        after.push_back(t);
    }
    return after;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WalkInput input(data, size);
    EditTask task;
    task.TaskKind = TaskKind::Replace;
    task.ReplaceKind = ReplaceKind::Word;
    task.word = RandomWordSettings(input);
    const bool endsWithBreak = input.flag();
    const Lines before = input.lines(12, 24);

    const FuzzedWalk outcome = Walk(before, endsWithBreak, task);
    // Holds for every mode, so it is checked before the literal comparison narrows the cases.
    Require(outcome.lines.size() == before.size(), "the word page keeps the line count");
    if (HasLiteralTwin(task.word)) {
        bool changed = false;
        const Lines expected = LiteralWordPage(before, task.word, changed);
        Require(outcome.lines == expected, "the word page gives the literal steps' lines");
        Require(outcome.changed == changed, "the word page reports a change as the literal steps do");
    }
    return 0;
}
