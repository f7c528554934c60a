#include "core/line_walk.h"
#include "decoded.h"
#include "document/keep_format_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Edits a file's lines as given (index -> new text, or nothing to remove it) and counts
// the stretches the Keep writer saw change.
std::size_t EditsWritten(const std::string& file, const std::vector<std::pair<std::size_t, std::optional<std::u16string>>>& edits,
                         std::u16string appended = {})
{
    Document document = Decoded(file);
    // From the last line up, so that earlier indexes stay where they were.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        if (edit->second)
            document.buffer.setLine(edit->first, *edit->second);
        else
            document.buffer.removeLine(edit->first);
    }
    if (!appended.empty())
        document.buffer.insertLine(document.buffer.count(), appended);
    KeepFormatWriter writer(document, [](std::string_view) {});
    writer.write(kEveryLine);
    writer.finish();
    return writer.edits();
}

}  // namespace

TEST(KeepFormatWriter, TheKeepWriterCountsEachStretchOfChangedLinesOnce)
{
    const std::string file = "a\r\nb\nc\nd\ne\n";
    EXPECT_EQ(EditsWritten(file, {}), 0u);
    EXPECT_EQ(EditsWritten(file, {{1, u"B"}}), 1u);
    EXPECT_EQ(EditsWritten(file, {{1, u"B"}, {2, u"C"}}), 1u) << "neighbours are one stretch";
    EXPECT_EQ(EditsWritten(file, {{0, u"A"}, {3, u"D"}}), 2u);
    EXPECT_EQ(EditsWritten(file, {{2, std::nullopt}}), 1u) << "a removed line";
    EXPECT_EQ(EditsWritten(file, {{1, u"B"}, {2, std::nullopt}}), 1u) << "replaced and removed together";
    EXPECT_EQ(EditsWritten(file, {{4, std::nullopt}}), 1u) << "the last line removed";
    EXPECT_EQ(EditsWritten(file, {}, u"f"), 1u) << "a line added at the end";
    EXPECT_EQ(EditsWritten("\xEF\xBB\xBFx\ny\n", {{1, u"Y"}}), 1u) << "a mark is not an edit";
}
