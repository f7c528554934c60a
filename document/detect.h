#pragma once

#include "core/encoding_choice.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Detection looks at no more than this many bytes at a file's start, so that its cost
// does not grow with the file.
inline constexpr std::size_t kDetectionSampleBytes = 1 << 16;
// The charset detector's confidence, from 0 to 100, at which its answer is taken.
inline constexpr int kConfidentDetection = 40;

// How a file without a byte-order mark is read.
struct UnmarkedReading {
    enum class Kind { CodePage, Utf8, Utf16LittleEndian, Utf16BigEndian, Charset };
    Kind kind = Kind::CodePage;
    std::string charset;  // with Charset: as kNamedEncodings spells it
    bool detected = false;
};

// The reading for a file's bytes (without a mark) under the user's choice; only the
// first sampleBytes of them are looked at.
UnmarkedReading ReadingOf(std::string_view bytes, const EncodingChoice& choice,
                          std::size_t sampleBytes = kDetectionSampleBytes);

// The detector is asked only about a sample of at least this many bytes: on fewer it may
// be confident of anything.
inline constexpr std::size_t kLeastDetectionBytes = 16;

// UTF-16 without a mark, by its first sampleBytes: NUL bytes on one side of the units
// only, as often as text needs them, and read so, no NUL unit, control or broken
// surrogate pair; and an even length. Answers whether it is big-endian; none when it
// is not UTF-16.
std::optional<bool> Utf16ByNuls(std::string_view bytes, std::size_t sampleBytes = kDetectionSampleBytes);

// Whether the bytes are UTF-8; a sample cut from a longer file may end inside a character.
bool IsUtf8(std::string_view sample, bool cut);

// The listed encoding ICU's charset detector names with confidence for a sample; none
// when it is not confident, names no listed encoding, or this build has no detector.
std::optional<std::string> DetectedCharset(std::string_view sample);
