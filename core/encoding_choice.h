#pragma once

#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

// What a file without a byte-order mark is read as.
enum class EncodingRule {
    Automatic,  // UTF-16 by its NUL bytes, valid UTF-8 as UTF-8, else what a detector is confident of
    Utf8,       // always UTF-8 (invalid bytes kept as they are)
    Named,      // always the named encoding
};

struct EncodingChoice {
    EncodingRule rule = EncodingRule::Automatic;
    std::string name;  // with Named: one of kNamedEncodings, spelled as there
    bool operator==(const EncodingChoice&) const = default;
};

// The encodings a file may be read and written in besides UTF-8 and UTF-16, by their IANA names.
inline constexpr std::array<std::string_view, 31> kNamedEncodings = {
    "windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1254", "windows-1255",
    "windows-1256", "windows-1257", "windows-1258", "ISO-8859-1",   "ISO-8859-2",   "ISO-8859-3",
    "ISO-8859-4",   "ISO-8859-5",   "ISO-8859-6",   "ISO-8859-7",   "ISO-8859-8",   "ISO-8859-9",
    "ISO-8859-10",  "ISO-8859-11",  "ISO-8859-13",  "ISO-8859-14",  "ISO-8859-15",  "ISO-8859-16",
    "KOI8-R",       "KOI8-U",       "Shift_JIS",    "EUC-JP",       "GB18030",      "Big5",
    "EUC-KR",
};

// The list's spelling of an encoding name given in any case; none for a name not in the list.
inline std::optional<std::string_view> NamedEncoding(std::string_view name)
{
    const auto sameLetters = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    };
    for (const std::string_view known : kNamedEncodings)
        if (sameLetters(known, name))
            return known;
    return std::nullopt;
}

// The choice a task or an option names: "auto", "utf-8" or a listed encoding, in any case.
inline std::optional<EncodingChoice> EncodingChoiceNamed(std::string_view name)
{
    if (name == "auto")
        return EncodingChoice{};
    if (name == "utf-8" || name == "UTF-8")
        return EncodingChoice{EncodingRule::Utf8, {}};
    if (const std::optional<std::string_view> listed = NamedEncoding(name))
        return EncodingChoice{EncodingRule::Named, std::string(*listed)};
    return std::nullopt;
}

// The name EncodingChoiceNamed reads back as the same choice.
inline std::string NameOf(const EncodingChoice& choice)
{
    switch (choice.rule) {
    case EncodingRule::Automatic: return "auto";
    case EncodingRule::Utf8: return "utf-8";
    case EncodingRule::Named: break;
    }
    return choice.name;
}
