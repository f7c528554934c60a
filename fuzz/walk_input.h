#pragma once

// Random lines and random page settings drawn from a fuzzer's bytes, over a small
// alphabet so that search texts meet the lines often.

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/line_walk.h"
#include "tests/core/walk_test_support.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class WalkInput {
public:
    WalkInput(const std::uint8_t* data, std::size_t size) : provider_(data, size) {}

    bool flag() { return provider_.ConsumeBool(); }

    // Mostly small, as lines and positions are; now and then anywhere in the spinners' range.
    int number()
    {
        return provider_.ConsumeProbability<float>() < 0.9f ? provider_.ConsumeIntegralInRange(kMinNumber, 40)
                                                            : provider_.ConsumeIntegralInRange(kMinNumber, kMaxNumber);
    }

    int choice(int count) { return provider_.ConsumeIntegralInRange(0, count - 1); }

    template <typename Enum>
    Enum pick(std::initializer_list<Enum> values)
    {
        return values.begin()[provider_.ConsumeIntegralInRange<std::size_t>(0, values.size() - 1)];
    }

    std::u16string text(std::size_t maxLength)
    {
        static constexpr char16_t alphabet[] = {u'a', u'b', u'[', u']', u' ', u'\t', u'\x01', u'\xe9', 0xD83D, 0xDE00};
        std::u16string out(provider_.ConsumeIntegralInRange<std::size_t>(0, maxLength), u' ');
        for (char16_t& unit : out)
            unit = alphabet[provider_.ConsumeIntegralInRange<std::size_t>(0, std::size(alphabet) - 1)];
        return out;
    }

    Lines lines(std::size_t maxCount, std::size_t maxLength)
    {
        Lines out(provider_.ConsumeIntegralInRange<std::size_t>(0, maxCount));
        for (std::u16string& line : out)
            line = text(maxLength);
        return out;
    }

private:
    FuzzedDataProvider provider_;
};

struct FuzzedWalk {
    Lines lines;
    bool endsWithBreak;
    bool changed;
};

inline FuzzedWalk Walk(const Lines& before, bool endsWithBreak, const EditTask& task)
{
    LineBuffer buffer(before, endsWithBreak);
    NeverStopHost host;
    const bool changed = LineWalk(buffer, task, host);
    return {buffer.lines(), buffer.EndsWithBreak(), changed};
}
