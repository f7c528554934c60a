#include "document/detect.h"

#include "platform/code_page.h"

#ifndef QUENBROOK_NO_ICU
#include <unicode/ucsdet.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

bool IsTextControl(char16_t unit)
{
    return unit == u'\t' || unit == u'\n' || unit == u'\v' || unit == u'\f' || unit == u'\r' || unit == 0x1A ||
           unit == 0x1B;
}

// Whether the units read as text: no NUL or other control, no broken surrogate pair.
bool ReadsAsUtf16Text(std::string_view sample, bool bigEndian, bool cut)
{
    const std::size_t units = sample.size() / 2;
    bool highPending = false;
    for (std::size_t i = 0; i < units; ++i) {
        const auto first = static_cast<unsigned char>(sample[2 * i]);
        const auto second = static_cast<unsigned char>(sample[2 * i + 1]);
        const auto unit = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
        const bool high = unit >= 0xD800 && unit < 0xDC00;
        const bool low = unit >= 0xDC00 && unit < 0xE000;
        if (highPending != low || (unit < 0x20 && !IsTextControl(unit)) || unit == 0xFFFE || unit == 0xFFFF)
            return false;
        highPending = high;
    }
    return !highPending || cut;
}

}  // namespace

std::optional<bool> Utf16ByNuls(std::string_view bytes, std::size_t sampleBytes)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    const std::string_view sample = bytes.substr(0, sampleBytes);
    if (sample.find('\0') == std::string_view::npos)  // most files, at memchr's speed
        return std::nullopt;
    const bool cut = sample.size() < bytes.size();
    const std::size_t units = sample.size() / 2;
    std::size_t nulFirst = 0, nulSecond = 0;
    bool breakFirst = false, breakSecond = false;  // a CR or LF unit, for each byte order
    for (std::size_t i = 0; i < units; ++i) {
        const char first = sample[2 * i], second = sample[2 * i + 1];
        nulFirst += first == '\0';
        nulSecond += second == '\0';
        breakFirst |= first == '\0' && (second == '\n' || second == '\r');
        breakSecond |= second == '\0' && (first == '\n' || first == '\r');
    }
    // Mostly ASCII text has a NUL in most of its units; other text has some at least, in
    // its spaces and line breaks, and few on the other side (U+4E00, U+0100). A stray NUL
    // or two in an 8-bit file is neither.
    const auto enough = [units](std::size_t nuls, bool breaks, std::size_t otherSide) {
        return nuls > 4 * otherSide && (2 * nuls >= units || (breaks && nuls >= 2 && 32 * nuls >= units));
    };
    if (enough(nulSecond, breakSecond, nulFirst) && ReadsAsUtf16Text(sample, false, cut))
        return false;
    if (enough(nulFirst, breakFirst, nulSecond) && ReadsAsUtf16Text(sample, true, cut))
        return true;
    return std::nullopt;
}

bool IsUtf8(std::string_view sample, bool cut)
{
    std::size_t i = 0;
    while (i < sample.size()) {
        // ASCII, eight bytes at a time.
        for (std::uint64_t word; i + 8 <= sample.size(); i += 8) {
            std::memcpy(&word, sample.data() + i, 8);
            if (word & 0x8080808080808080u)
                break;
        }
        if (i >= sample.size())
            break;
        const auto lead = static_cast<unsigned char>(sample[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                 : lead >= 0xF0 && lead <= 0xF4                                    ? 4
                                                                                                   : 0;
        if (length == 0)
            return false;
        const std::size_t present = std::min(length, sample.size() - i);
        // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
        const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        for (std::size_t k = 1; k < present; ++k) {
            const auto next = static_cast<unsigned char>(sample[i + k]);
            if (k == 1 ? next < low || next > high : (next & 0xC0) != 0x80)
                return false;
        }
        if (present < length)
            return cut;
        i += length;
    }
    return true;
}

std::optional<std::string> DetectedCharset(std::string_view sample)
{
#ifdef QUENBROOK_NO_ICU
    (void)sample;
    return std::nullopt;
#else
    UErrorCode error = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, void (*)(UCharsetDetector*)> detector(ucsdet_open(&error), ucsdet_close);
    ucsdet_setText(detector.get(), sample.data(), static_cast<int32_t>(sample.size()), &error);
    int32_t found = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &found, &error);
    if (U_FAILURE(error))
        return std::nullopt;
    // Best first; the first listed one the detector is confident of.
    for (int32_t i = 0; i < found; ++i) {
        if (ucsdet_getConfidence(matches[i], &error) < kConfidentDetection || U_FAILURE(error))
            return std::nullopt;
        std::string_view name = ucsdet_getName(matches[i], &error);
        // Hebrew in logical order has the same bytes as ISO-8859-8. Text named ISO-8859-1 or -9
        // is read as the Windows code page that gives their C1 controls letters and signs (the
        // detector names the Windows one only when such a byte is there), so that a new "€"
        // can be written; both read the other bytes alike.
        if (name == "ISO-8859-8-I")
            name = "ISO-8859-8";
        else if (name == "ISO-8859-1")
            name = "windows-1252";
        else if (name == "ISO-8859-9")
            name = "windows-1254";
        if (const std::optional<std::string_view> listed = NamedEncoding(name))
            return std::string(*listed);
    }
    return std::nullopt;
#endif
}

UnmarkedReading ReadingOf(std::string_view bytes, const EncodingChoice& choice, std::size_t sampleBytes)
{
    using Kind = UnmarkedReading::Kind;
    switch (choice.rule) {
    case EncodingRule::Utf8: return {kCodePageIsUtf8 ? Kind::CodePage : Kind::Utf8, {}, false};
    case EncodingRule::Named: return {Kind::Charset, choice.name, false};
    case EncodingRule::Automatic: break;
    }
    const std::string_view sample = bytes.substr(0, sampleBytes);
    const bool cut = sample.size() < bytes.size();
    if (const std::optional<bool> bigEndian = Utf16ByNuls(bytes, sampleBytes))
        return {*bigEndian ? Kind::Utf16BigEndian : Kind::Utf16LittleEndian, {}, true};
    if (!kCodePageIsUtf8 || IsUtf8(sample, cut))
        return {Kind::CodePage, {}, false};
    if (sample.size() < kLeastDetectionBytes)
        return {Kind::CodePage, {}, false};
    if (std::optional<std::string> charset = DetectedCharset(sample))
        return {Kind::Charset, std::move(*charset), true};
    return {Kind::CodePage, {}, false};
}
