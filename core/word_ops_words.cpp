#include "core/word_ops.h"

#include "core/literal_replace.h"
#include "core/task_finds.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The same with a matcher: a pattern or a literal with match options.
std::size_t replaceEveryWord(Matcher* matcher, std::u16string_view text, std::u16string_view oldWord,
                      std::u16string_view newWord, std::u16string& result)
{
    if (matcher == nullptr)
        return ReplaceLiteral(text, oldWord, newWord, result);
    return ReplaceEveryMatch(*matcher, text, newWord, result);
}

// Plain words of valid text in a UTF-8 line are replaced in its bytes: no decoding,
// and every byte around them stays as it was.
bool wordsInBytes(const LineBuffer& buffer, const WordSettings& word, const WalkState& state)
{
    if (!buffer.editsBytes() || MatcherFor(state, FindBox::OldWord1) != nullptr ||
        MatcherFor(state, FindBox::OldWord2) != nullptr)
        return false;
    // New words are held to the same: halves of a pair in two of them may meet in one line.
    return !HasSurrogate(word.OldWord1) && !HasSurrogate(word.OldWord2) && !HasSurrogate(word.NewWord1) &&
           !HasSurrogate(word.NewWord2);
}

void ApplyWordsInBytes(LineBuffer& buffer, const WordSettings& word, WalkState& state)
{
    std::vector<std::string>& texts = state.encodedTexts;
    if (texts.empty())
        for (const std::u16string* text : {&word.OldWord1, &word.NewWord1, &word.OldWord2, &word.NewWord2})
            texts.push_back(buffer.encode(*text));
    using View = std::string_view;
    const View line = buffer.lineBytes(state.index);
    std::string& edited = state.editedBytes;
    // A long line's pages go as it is rewritten; a short one's once it is.
    const bool longLine = line.size() >= kReportReadEveryUnits;
    const std::size_t first =
        longLine ? ReplaceLiteral(line, View(texts[0]), View(texts[1]), edited, Occurrences::Every,
                                  kMeasureBeforeRewriteUnits, LetReadBytesGo(buffer, line))
                 : ReplaceLiteral(line, View(texts[0]), View(texts[1]), edited);
    if (first != 0 && !longLine)
        buffer.forgetSource(line);
    std::size_t then = 0;
    if (!texts[2].empty()) {
        std::string secondPass;
        const View second = first != 0 ? View(edited) : line;
        then = ReplaceLiteral(second, View(texts[2]), View(texts[3]), secondPass, Occurrences::Every,
                              kMeasureBeforeRewriteUnits, LetReadBytesGo(buffer, second));
        if (then != 0)
            edited.swap(secondPass);
    }
    if (first + then == 0)
        return;
    state.replacements += first + then;
    state.DocumentChanged = true;
    // A long line is kept in its string, a short one copied from the room used again.
    if (edited.size() >= kKeptLineBytes)
        buffer.setLineBytes(state.index, std::move(edited));
    else
        buffer.setLineBytes(state.index, View(edited));
}

}  // namespace

void ApplyWordsInLine(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    const WordSettings& word = task.word;
    // The texts are encoded at the first line edited in bytes: the walk's later lines are too.
    if (!state.encodedTexts.empty() || wordsInBytes(buffer, word, state)) {
        ApplyWordsInBytes(buffer, word, state);
        return;
    }
    const std::u16string_view line = buffer.line(state.index);
    std::u16string edited;
    const std::size_t first = replaceEveryWord(MatcherFor(state, FindBox::OldWord1), line,
                                               std::u16string_view(word.OldWord1), std::u16string_view(word.NewWord1),
                                               edited);
    std::u16string secondPass;
    const std::size_t then =
        replaceEveryWord(MatcherFor(state, FindBox::OldWord2), first != 0 ? std::u16string_view(edited) : line,
                         std::u16string_view(word.OldWord2), std::u16string_view(word.NewWord2), secondPass);
    if (then != 0)
        edited.swap(secondPass);
    if (first + then == 0)
        return;
    state.replacements += first + then;
    state.DocumentChanged = true;
    buffer.setLine(state.index, std::move(edited));
}
