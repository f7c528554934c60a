/*
 * Builds the names of temporaries from a number and recognises names of that shape again, so that
 * disposable ones can be told from those holding a file's old content.
 */
#include "platform/temporary_name.h"

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsAlphabetLetter(char c)
{
    return kAlphabet.find(c) != std::string_view::npos;
}

}  // namespace

std::string TemporaryName(unsigned long long seed, std::string_view suffix)
{
    std::string name(kTemporaryPrefix);
    for (std::size_t i = 0; i < kTemporaryRandomLength; ++i) {
        // Base 62, lowest digit first: seed 63 gives B, then B, then four As.
        name += kAlphabet[seed % kAlphabet.size()];
        seed /= kAlphabet.size();
    }
    name += suffix;
    return name;
}

bool IsTemporaryName(std::string_view name)
{
    // Both suffixes are four bytes, so one length serves for either.
    if (name.size() != kTemporaryPrefix.size() + kTemporaryRandomLength + kTemporarySuffix.size() ||
        !name.starts_with(kTemporaryPrefix) || !(name.ends_with(kTemporarySuffix) || name.ends_with(kUndoCopySuffix)))
        return false;
    for (char c : name.substr(kTemporaryPrefix.size(), kTemporaryRandomLength))
        if (!IsAlphabetLetter(c))
            return false;
    return true;
}

bool IsDisposableTemporaryName(std::string_view name)
{
    return IsTemporaryName(name) && name.ends_with(kTemporarySuffix);
}
