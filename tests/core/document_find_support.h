#pragma once

// Runs a document's find and keeps what it tells.

#include "core/document_find.h"

#include "tests/core/walk_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace document_find_test {

// A match as the find tells it: line number, begin and end bytes.
using Found = std::tuple<std::size_t, std::size_t, std::size_t>;

struct FindResult {
    std::vector<Found> matches;
    std::vector<std::string> texts;  // of each part told
    std::vector<std::size_t> partSizes;
    DocumentFind::Outcome outcome;
};

inline FindResult FindIn(LineBuffer& buffer, const EditTask& task, std::size_t matchesAtOnce = kMatchesAtOnce,
                  std::size_t gateWindowBytes = kGateWindowBytes, WalkHost* host = nullptr)
{
    const auto compiled = CompileTaskFinds(task);
    EXPECT_TRUE(std::holds_alternative<CompiledTaskFinds>(compiled));
    const CompiledTaskFinds& finds = std::get<CompiledTaskFinds>(compiled);
    const std::optional<DocumentFind> find = DocumentFind::ForTask(task, finds);
    EXPECT_TRUE(find.has_value());
    FindResult result;
    NeverStopHost neverStop;
    result.outcome = find->findAll(
        buffer, host != nullptr ? *host : neverStop,
        [&](const FoundLine& line) {
            result.texts.emplace_back(line.text);
            result.partSizes.push_back(line.matches.size());
            for (const ByteSpan& match : line.matches)
                result.matches.emplace_back(line.number, match.begin, match.end);
        },
        matchesAtOnce, gateWindowBytes);
    return result;
}

inline FindResult FindInLines(const std::vector<std::u16string>& lines, const EditTask& task)
{
    LineBuffer buffer(lines, true);
    return FindIn(buffer, task);
}

inline EditTask Words(std::u16string first, std::u16string second = {}, MatchOptions match = {})
{
    WordSettings word;
    word.OldWord1 = std::move(first);
    word.OldWord2 = std::move(second);
    EditTask task = PageTask(word);
    task.match = match;
    return task;
}

inline std::size_t DecodeLatin1(char16_t* out, std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = static_cast<unsigned char>(bytes[i]);
    return bytes.size();
}

inline void EncodeLatin1(std::string& out, std::u16string_view text)
{
    for (char16_t unit : text)
        out += static_cast<char>(unit);
}

// A buffer over a file's bytes, whose lines the byte gate may pass over.
inline LineBuffer ByteBuffer(const std::string& text)
{
    auto bytes = std::make_shared<std::string>(text);
    return LineBuffer::Bytes(std::shared_ptr<const char[]>(bytes, bytes->data()), bytes->size(), 0,
                             {DecodeLatin1, EncodeLatin1, true});
}

// Stops once asked this many times.
class StopAfter final : public WalkHost {
public:
    explicit StopAfter(int asks) : asks_(asks) {}
    bool StopRequested() const override { return --asks_ < 0; }
    void Yield() override {}

private:
    mutable int asks_;
};

inline MatchOptions Options(bool pattern, bool matchCase, bool wholeWord)
{
    MatchOptions options;
    options.RegularExpression = pattern;
    options.MatchCase = matchCase;
    options.WholeWord = wholeWord;
    return options;
}

}  // namespace document_find_test
