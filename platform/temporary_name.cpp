#include "platform/temporary_name.h"

#include <cstdint>

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsAlphabetLetter(char c) { return kAlphabet.find(c) != std::string_view::npos; }

// The check letters of the random part: FNV-1a, seeded with the program's own words so
// that the check is this program's and no other's.
std::string CheckOf(std::string_view random)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : std::string_view("quenbrook temporary"))
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    for (char c : random)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    std::string check;
    for (std::size_t i = 0; i < kTemporaryCheckLength; ++i) {
        check += kAlphabet[hash % kAlphabet.size()];
        hash /= kAlphabet.size();
    }
    return check;
}

}  // namespace

std::string TemporaryName(unsigned long long seed, std::string_view suffix)
{
    std::string random;
    for (std::size_t i = 0; i < kTemporaryRandomLength; ++i) {
        random += kAlphabet[seed % kAlphabet.size()];
        seed /= kAlphabet.size();
    }
    return std::string(kTemporaryPrefix) + random + CheckOf(random) + std::string(suffix);
}

bool IsTemporaryName(std::string_view name)
{
    constexpr std::size_t kLength =
        kTemporaryPrefix.size() + kTemporaryRandomLength + kTemporaryCheckLength + kTemporarySuffix.size();
    static_assert(kTemporarySuffix.size() == kJournalSuffix.size());
    if (name.size() != kLength || !name.starts_with(kTemporaryPrefix) ||
        !(name.ends_with(kTemporarySuffix) || name.ends_with(kJournalSuffix)))
        return false;
    const std::string_view random = name.substr(kTemporaryPrefix.size(), kTemporaryRandomLength);
    for (char c : random)
        if (!IsAlphabetLetter(c))
            return false;
    return name.substr(kTemporaryPrefix.size() + kTemporaryRandomLength, kTemporaryCheckLength) == CheckOf(random);
}

bool IsDisposableTemporaryName(std::string_view name)
{
    return name.ends_with(kTemporarySuffix) && IsTemporaryName(name);
}

bool IsJournalName(std::string_view name) { return name.ends_with(kJournalSuffix) && IsTemporaryName(name); }
