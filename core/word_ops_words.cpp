#include "core/word_ops.h"

#include "core/task_finds.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kNotFound = SIZE_MAX;

// Scans for the word's first unit and compares the rest only there; the scan is
// the hot loop of a whole-file run, so it stays this simple.
template <typename Unit>
std::size_t findWord(std::basic_string_view<Unit> text, std::basic_string_view<Unit> word, std::size_t from)
{
    if (word.empty() || text.size() < word.size() || from > text.size() - word.size())
        return kNotFound;
    const Unit* const begin = text.data();
    const Unit* const lastStart = begin + (text.size() - word.size()) + 1;
    const Unit first = word.front();
    for (const Unit* at = begin + from; at < lastStart; ++at) {
        at = std::find(at, lastStart, first);
        if (at == lastStart)
            break;
        if (std::equal(word.begin() + 1, word.end(), at + 1))
            return static_cast<std::size_t>(at - begin);
    }
    return kNotFound;
}

// Writes text with every oldWord replaced into result and answers true, or
// answers false and leaves result alone when oldWord is empty or absent, so an
// unmatched line is never copied.
template <typename Unit>
bool replaceEveryWord(std::basic_string_view<Unit> text, std::basic_string_view<Unit> oldWord,
                      std::basic_string_view<Unit> newWord, std::basic_string<Unit>& result)
{
    std::size_t at = findWord(text, oldWord, 0);
    if (at == kNotFound)
        return false;
    result.clear();
    // Room for a few longer replacements before the first regrowth.
    result.reserve(text.size() + (newWord.size() > oldWord.size() ? 4 * (newWord.size() - oldWord.size()) : 0));
    std::size_t done = 0;
    do {
        result.append(text, done, at - done);
        result.append(newWord);
        done = at + oldWord.size();
        at = findWord(text, oldWord, done);
    } while (at != kNotFound);
    result.append(text, done);
    return true;
}

// The same with a matcher: a pattern or a literal with match options.
bool replaceEveryWord(Matcher* matcher, std::u16string_view text, std::u16string_view oldWord,
                      std::u16string_view newWord, std::u16string& result)
{
    if (matcher == nullptr)
        return replaceEveryWord(text, oldWord, newWord, result);
    return ReplaceEveryMatch(*matcher, text, newWord, result);
}

bool HasSurrogate(std::u16string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; });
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
    std::string edited;
    bool changed = replaceEveryWord(line, View(texts[0]), View(texts[1]), edited);
    std::string secondPass;
    if (replaceEveryWord(changed ? View(edited) : line, View(texts[2]), View(texts[3]), secondPass)) {
        edited.swap(secondPass);
        changed = true;
    }
    if (!changed)
        return;
    state.DocumentChanged = true;
    buffer.setLineBytes(state.index, edited);
}

}  // namespace

void ApplyWordsInLine(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    const WordSettings& word = task.word;
    if (wordsInBytes(buffer, word, state)) {
        ApplyWordsInBytes(buffer, word, state);
        return;
    }
    const std::u16string_view line = buffer.line(state.index);
    std::u16string edited;
    bool changed = replaceEveryWord(MatcherFor(state, FindBox::OldWord1), line, std::u16string_view(word.OldWord1),
                                    std::u16string_view(word.NewWord1), edited);
    std::u16string secondPass;
    if (replaceEveryWord(MatcherFor(state, FindBox::OldWord2), changed ? std::u16string_view(edited) : line,
                         std::u16string_view(word.OldWord2), std::u16string_view(word.NewWord2), secondPass)) {
        edited.swap(secondPass);
        changed = true;
    }
    if (!changed)
        return;
    state.DocumentChanged = true;
    buffer.setLine(state.index, std::move(edited));
}
