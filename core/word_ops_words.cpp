#include "core/word_ops.h"

#include "core/task_finds.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kNotFound = std::u16string_view::npos;

// Scans for the word's first unit and compares the rest only there; the scan is
// the hot loop of a whole-file run, so it stays this simple.
std::size_t findWord(std::u16string_view text, std::u16string_view word, std::size_t from)
{
    if (word.empty() || text.size() < word.size() || from > text.size() - word.size())
        return kNotFound;
    const char16_t* const begin = text.data();
    const char16_t* const lastStart = begin + (text.size() - word.size()) + 1;
    const char16_t first = word.front();
    for (const char16_t* at = begin + from; at < lastStart; ++at) {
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
bool replaceEveryWord(std::u16string_view text, std::u16string_view oldWord, std::u16string_view newWord,
                      std::u16string& result)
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

}  // namespace

void ApplyWordsInLine(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    const WordSettings& word = task.word;
    const std::u16string_view line = buffer.line(state.index);
    std::u16string edited;
    bool changed = replaceEveryWord(MatcherFor(state, FindBox::OldWord1), line, word.OldWord1, word.NewWord1, edited);
    std::u16string secondPass;
    if (replaceEveryWord(MatcherFor(state, FindBox::OldWord2), changed ? edited : line, word.OldWord2, word.NewWord2,
                         secondPass)) {
        edited.swap(secondPass);
        changed = true;
    }
    if (!changed)
        return;
    state.DocumentChanged = true;
    buffer.setLine(state.index, std::move(edited));
}
