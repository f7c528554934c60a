#include "core/text.h"

std::size_t FindPos(std::u16string_view text, std::u16string_view pattern)
{
    return FindPosFrom(text, pattern, 1);
}

std::size_t FindPosFrom(std::u16string_view text, std::u16string_view pattern, std::size_t from)
{
    // The library search would find an empty pattern at the start.
    if (pattern.empty())
        return 0;
    const std::size_t start = from < 1 ? 0 : from - 1;
    if (start >= text.size())
        return 0;
    const std::size_t at = text.find(pattern, start);
    return at == std::u16string_view::npos ? 0 : at + 1;
}

std::u16string SubText(std::u16string_view text, long long from, long long count)
{
    if (count < 1)
        return {};
    if (from < 1)
        from = 1;
    const auto start = static_cast<unsigned long long>(from - 1);
    if (start >= text.size())
        return {};
    // substr cuts count at the text's end, so (u"abcd", 3, 10) gives "cd".
    return std::u16string(text.substr(start, static_cast<unsigned long long>(count)));
}

std::u16string ReplaceEvery(std::u16string_view text, std::u16string_view oldText, std::u16string_view newText,
                            std::size_t* replaced)
{
    std::u16string result;
    if (oldText.empty())
        return std::u16string(text);
    std::size_t done = 0;
    for (std::size_t at = text.find(oldText); at != std::u16string_view::npos; at = text.find(oldText, done)) {
        if (result.empty())
            result.reserve(text.size() + newText.size());
        result.append(text, done, at - done);
        result.append(newText);
        done = at + oldText.size();
        if (replaced)
            ++*replaced;
    }
    if (done == 0)
        return std::u16string(text);
    result.append(text, done);
    return result;
}

bool IsBlankLine(std::u16string_view line)
{
    for (char16_t unit : line)
        if (unit > u' ')
            return false;
    return true;
}

std::vector<std::u16string> SplitBoxText(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        // Skips the LF of a CR LF pair, which would otherwise add an empty line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::u16string JoinBoxLines(const std::vector<std::u16string>& lines)
{
    // For example, {"a", ""} becomes "a\n\n", which splits into "a" and "" again.
    std::u16string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += u'\n';
        text += lines[i];
    }
    // A last line that is empty needs its own break, or it would vanish on a split.
    if (!lines.empty() && lines.back().empty())
        text += u'\n';
    return text;
}
