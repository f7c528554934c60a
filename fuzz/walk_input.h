#pragma once

// Random lines and random page settings drawn from a fuzzer's bytes, over a small
// alphabet so that search texts meet the lines often.

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/line_walk.h"
#include "fuzz/fuzz_check.h"
#include "platform/utf8.h"
#include "document/document_io.h"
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

// Lines that survive a trip through UTF-8 unchanged, and whose file form says where they end.
inline bool FileCanHold(const Lines& lines, bool endsWithBreak)
{
    for (const std::u16string& line : lines) {
        std::string bytes;
        AppendUtf16AsUtf8(bytes, line);
        if (Utf8ToUtf16(bytes) != line)
            return false;
    }
    return lines.empty() || endsWithBreak || !lines.back().empty();
}

inline std::string FileOf(const Lines& lines, bool endsWithBreak)
{
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        AppendUtf16AsUtf8(bytes, lines[i]);
        if (i + 1 < lines.size() || endsWithBreak)
            bytes += '\n';
    }
    return bytes;
}

// The same walk over the lines as an 8-bit file's bytes (split as reached, decoded only
// where looked at, plain words replaced in the bytes) must give the same lines, and its
// Keep save, written while the walk goes on, the same bytes as a save after the walk.
inline void RequireTheFileWalkAgrees(const Lines& before, bool endsWithBreak, const EditTask& task,
                                     const FuzzedWalk& expected, const GateSettings& gate)
{
    if (!FileCanHold(before, endsWithBreak) || !FileCanHold(expected.lines, expected.endsWithBreak))
        return;
    const std::string file = FileOf(before, endsWithBreak);
    const auto load = [&file] {
        auto copy = std::make_shared<std::string>(file);
        return DecodeDocument(FileBytes{std::shared_ptr<const char[]>(copy, copy->data()), copy->size()});
    };
    NeverStopHost host;
    Document whole = load();
    const WalkOutcome outcome = WalkDocument(whole.buffer, task, host, nullptr, gate);
    const bool changed = outcome.changed && !outcome.failed();
    Require(whole.buffer.lines() == expected.lines, "the file's walk gives the lines' walk");
    Require(changed == expected.changed, "the file's walk reports a change as the lines' walk does");
    const std::string saved = EncodeDocument(whole, SaveForm::KeepFormat);
    Require(saved == FileOf(expected.lines, expected.endsWithBreak), "the Keep save writes the lines walked");

    Document streamed = load();
    DocumentWalk walk(streamed.buffer, task, host, nullptr, gate);
    walk.untilChanged(DocumentWalk::PassedLines::Released);
    if (walk.outcome().failed())
        return;
    std::string written;
    KeepFormatWriter writer(streamed, [&written](std::string_view piece) { written += piece; });
    walk.toEnd(
        [&](std::size_t passed) {
            writer.write(passed);
            streamed.buffer.releaseBefore(passed);
        },
        DocumentWalk::Stops::BetweenSteps);
    if (walk.outcome().failed())
        return;
    writer.finish();
    Require(written == saved, "a save written during the walk equals a save after it");
}

inline FuzzedWalk Walk(const Lines& before, bool endsWithBreak, const EditTask& task)
{
    LineBuffer buffer(before, endsWithBreak);
    NeverStopHost host;
    const bool changed = LineWalk(buffer, task, host);
    FuzzedWalk outcome{buffer.lines(), buffer.EndsWithBreak(), changed};
    RequireTheFileWalkAgrees(before, endsWithBreak, task, outcome, GateSettings{});
    // A gate window of a few bytes puts its edges inside every line and every find text.
    for (std::size_t window : {1, 2, 3, 5})
        RequireTheFileWalkAgrees(before, endsWithBreak, task, outcome, GateSettings{window, {}});
    // So do chunks of a few bytes searched ahead on other threads, some holding fewer
    // places than the chunk has finds.
    struct Chunks {
        std::size_t bytes;
        std::size_t mostPlaces;
    };
    for (const Chunks chunks : std::initializer_list<Chunks>{{1, 1024}, {2, 1024}, {3, 2}, {7, 1024}, {16, 1}}) {
        const FindScanSettings scan{3, 0, chunks.bytes, chunks.mostPlaces};
        RequireTheFileWalkAgrees(before, endsWithBreak, task, outcome, GateSettings{kGateWindowBytes, scan});
    }
    // A plain literal replaced in the file's bytes a few bytes of lines at a time puts the
    // stretches' ends at every line, and a stretch's lines are then longer than it.
    for (std::size_t stretch : {1, 2, 3, 8, 40})
        RequireTheFileWalkAgrees(before, endsWithBreak, task, outcome, GateSettings{3, {}, {true, stretch}});
    return outcome;
}
