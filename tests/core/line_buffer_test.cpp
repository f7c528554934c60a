#include "core/line_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::u16string> Lines(const LineBuffer& buffer) { return buffer.lines(); }

TEST(LineBuffer, InsertAppendsAtCountAndIgnoresPastIt)
{
    // An index equal to the count appends, and a larger one is ignored. After c goes in at 2 the
    // count is 3, so the insert at 5 has no effect. Appending to a document that has lines leaves
    // the final-break flag as it was.
    LineBuffer buffer({u"a", u"b"}, false);
    buffer.insertLine(2, u"c");
    buffer.insertLine(5, u"x");
    buffer.insertLine(0, u"z");
    EXPECT_EQ(Lines(buffer), (std::vector<std::u16string>{u"z", u"a", u"b", u"c"}));
    EXPECT_FALSE(buffer.EndsWithBreak());
}

TEST(LineBuffer, EditingALoadedDocumentKeepsTheOtherLines)
{
    LineBuffer buffer({u"a", u"b", u"c"}, true);
    buffer.removeLine(0);
    EXPECT_EQ(Lines(buffer), (std::vector<std::u16string>{u"b", u"c"}));
    LineBuffer inserted({u"a", u"b"}, true);
    inserted.insertLine(1, u"x");
    EXPECT_EQ(Lines(inserted), (std::vector<std::u16string>{u"a", u"x", u"b"}));
}

TEST(LineBuffer, EndsWithBreakRules)
{
    LineBuffer buffer({u"a", u"b"}, false);
    buffer.setLine(1, u"bb");
    buffer.removeLine(0);
    EXPECT_FALSE(buffer.EndsWithBreak()) << "removing a line that is not last keeps the flag";

    // Only bb is left here. Once c is appended and removed again, bb still ends with the break
    // that separated it from c, so the flag turns true although the document was loaded without a
    // final break.
    buffer.insertLine(1, u"c");
    buffer.removeLine(1);
    EXPECT_TRUE(buffer.EndsWithBreak()) << "removing the last line of several sets the flag";

    buffer.removeLine(0);
    EXPECT_EQ(buffer.count(), 0u);
    EXPECT_FALSE(buffer.EndsWithBreak()) << "an empty buffer has no text at all";

    buffer.insertLine(0, u"n");
    EXPECT_TRUE(buffer.EndsWithBreak()) << "inserting into an empty buffer sets the flag";
}

// Random edits against a plain vector twin catch gap bookkeeping faults.
TEST(LineBuffer, RandomEditsMatchVectorTwin)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        // Half the runs start from a loaded document, whose gap starts empty.
        std::vector<std::u16string> twin;
        if (seed % 2 == 0)
            for (int i = 0; i < 50; ++i)
                twin.push_back(std::u16string(1 + i % 4, static_cast<char16_t>(u'A' + i % 26)));
        LineBuffer buffer(twin, true);
        for (int step = 0; step < 2000; ++step) {
            // New texts have one to three characters and the loaded lines one to four, so setLine
            // meets replacements both shorter and longer than the text they replace.
            const std::u16string text(1 + random() % 3, static_cast<char16_t>(u'a' + step % 26));
            const std::size_t size = twin.size();
            switch (random() % 3) {
            case 0: {
                // An insert may go at size itself, which appends, so it draws from size + 1
                // places. The other two cases draw from size and are skipped at zero, where the
                // modulus would divide by zero.
                const std::size_t at = random() % (size + 1);
                buffer.insertLine(at, text);
                twin.insert(twin.begin() + static_cast<long>(at), text);
                break;
            }
            case 1:
                if (size > 0) {
                    const std::size_t at = random() % size;
                    buffer.removeLine(at);
                    twin.erase(twin.begin() + static_cast<long>(at));
                }
                break;
            default:
                if (size > 0) {
                    const std::size_t at = random() % size;
                    buffer.setLine(at, text);
                    twin[at] = text;
                }
            }
            // Indexes are drawn from the twin's size, so once the counts differ the later edits
            // would no longer mean the same line in both; ASSERT stops at the first such step.
            ASSERT_EQ(buffer.count(), twin.size()) << "seed " << seed << " step " << step;
        }
        EXPECT_EQ(Lines(buffer), twin) << "seed " << seed;
    }
}

}  // namespace

TEST(LineBuffer, SetLineTakesAViewOfAnotherLineOfTheSameBuffer)
{
    // Shorter texts are written in the line's own place, longer ones elsewhere; a
    // view of a neighbour must be read whole either way.
    LineBuffer buffer({u"abc", u"de", u"fghij"}, true);
    // The lines pass from abc, de, fghij to de, de, fghij, then de, fghij, fghij, then de, fghij,
    // de, then fghij, fghij, de. Lines both shrink and grow on the way.
    buffer.setLine(0, buffer.line(1));
    buffer.setLine(1, buffer.line(2));
    buffer.setLine(2, buffer.line(0));
    buffer.setLine(0, buffer.line(1));
    // The source is the tail of the very line being set. Written in its own place, hij is read
    // from indexes 2 to 4 and stored at 0 to 2, so the two ranges overlap.
    buffer.setLine(1, buffer.line(1).substr(2));
    EXPECT_EQ(Lines(buffer), (std::vector<std::u16string>{u"fghij", u"hij", u"de"}));
}

namespace {

// One byte a character, enough to watch a byte buffer's own mechanics.
std::size_t DecodeLatin1(char16_t* out, std::string_view bytes)
{
    // Going through unsigned char keeps bytes from 0x80 up at 0x80 to 0xFF; where char is signed
    // they would be widened to 0xFF80 and above. out must have room for one unit per byte, as no
    // bound is checked here.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = static_cast<unsigned char>(bytes[i]);
    return bytes.size();
}

void EncodeLatin1(std::string& out, std::u16string_view text)
{
    // Appends to what out already holds and keeps only the low eight bits of each unit, so
    // characters above 0xFF do not survive a round trip.
    for (char16_t unit : text)
        out += static_cast<char>(unit);
}

LineBuffer ByteBuffer(const std::string& text, std::size_t textStart = 0)
{
    auto bytes = std::make_shared<std::string>(text);
    // The shared_ptr points at the characters but shares ownership of the whole string, so the
    // bytes outlive this function for as long as the buffer holds the pointer. textStart skips
    // leading bytes that are not text; source offsets are still counted from the first byte.
    return LineBuffer::Bytes(std::shared_ptr<const char[]>(bytes, bytes->data()), bytes->size(), textStart,
                             {DecodeLatin1, EncodeLatin1, true});
}

}  // namespace

TEST(LineBuffer, AByteBufferSplitsItsLinesWhereTheyAreReached)
{
    // The text starts at offset 2 with a, its CR LF stands at 3 and 4, bb at 5, LF at 7, a lone CR
    // at 8 and ccc at 9. LF followed by CR is two breaks, not a pair, which makes the empty line
    // at 8.
    LineBuffer buffer = ByteBuffer("MKa\r\nbb\n\rccc", 2);
    EXPECT_TRUE(buffer.hasLine(3));
    EXPECT_FALSE(buffer.hasLine(4));
    EXPECT_EQ(buffer.count(), 4u);
    EXPECT_EQ(Lines(buffer), (std::vector<std::u16string>{u"a", u"bb", u"", u"ccc"}));
    // No break follows ccc in the bytes, yet lineBreak reports CRLF for it, not the CR just before
    // it. EndsWithBreak is what tells that the final break is absent.
    const LineBreak breaks[] = {LineBreak::CRLF, LineBreak::LF, LineBreak::CR, LineBreak::CRLF};
    const std::size_t sources[] = {2, 5, 8, 9};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(buffer.lineBreak(i), breaks[i]) << i;
        EXPECT_EQ(buffer.sourceOf(i), sources[i]) << i;
    }
    EXPECT_FALSE(buffer.EndsWithBreak());
    EXPECT_TRUE(buffer.blank(2));
    EXPECT_FALSE(buffer.blank(3));

    // A line whose text was replaced no longer has a place in the source bytes, so sourceOf is
    // empty and lineBytes has to come from encoding the new text.
    buffer.setLine(1, u"BB");
    EXPECT_EQ(buffer.sourceOf(1), std::nullopt);
    EXPECT_EQ(buffer.lineBytes(1), "BB");
    buffer.insertLine(4, u"d");
    EXPECT_EQ(buffer.lineBreak(4), LineBreak::CRLF) << "a line made at the end takes the break before it";
    EXPECT_FALSE(buffer.EndsWithBreak());
}

TEST(LineBuffer, LongEditedLinesKeptWholeReadAndRewriteAsCopiedOnes)
{
    // Lines just below, at and above the length that is kept in its own string, set
    // again shorter (in its place), longer, and released, against a vector twin.
    const std::size_t lengths[] = {kKeptLineBytes - 1, kKeptLineBytes, kKeptLineBytes + 1, 2 * kKeptLineBytes};
    LineBuffer buffer = ByteBuffer("a\nb\nc\nd\ne\n");
    std::vector<std::u16string> twin = {u"a", u"b", u"c", u"d", u"e"};
    for (std::size_t k = 0; k < std::size(lengths); ++k) {
        const char letter = static_cast<char>('A' + k);
        buffer.setLineBytes(k, std::string(lengths[k], letter));
        twin[k] = std::u16string(lengths[k], static_cast<char16_t>(letter));
    }
    EXPECT_EQ(Lines(buffer), twin);
    buffer.setLineBytes(2, std::string(10, 'z'));
    twin[2] = std::u16string(10, u'z');
    buffer.setLineBytes(3, std::string(3 * kKeptLineBytes, 'y'));
    twin[3] = std::u16string(3 * kKeptLineBytes, u'y');
    buffer.setLine(4, buffer.line(1));  // a view of a kept line
    twin[4] = twin[1];
    buffer.releaseViews();
    EXPECT_EQ(Lines(buffer), twin);
    for (std::size_t i = 0; i < twin.size(); ++i)
        EXPECT_EQ(buffer.sourceOf(i), std::nullopt) << i;
    buffer.releaseBefore(4);
    EXPECT_EQ(buffer.line(4), twin[4]);
    buffer.releaseBefore(5);
    buffer.insertLine(5, u"new");
    EXPECT_EQ(buffer.line(5), u"new");
}

TEST(LineBuffer, LongEditedUtf16LinesKeptWholeReadAndRewriteAsCopiedOnes)
{
    const std::size_t units = kKeptLineBytes / sizeof(char16_t);
    const std::size_t lengths[] = {units - 1, units, units + 1, 2 * units};
    LineBuffer buffer({u"a", u"b", u"c", u"d", u"e"}, true);
    std::vector<std::u16string> twin = buffer.lines();
    for (std::size_t k = 0; k < std::size(lengths); ++k) {
        twin[k] = std::u16string(lengths[k], static_cast<char16_t>(u'A' + k));
        buffer.setLine(k, std::u16string(twin[k]));
    }
    EXPECT_EQ(Lines(buffer), twin);
    buffer.setLine(2, std::u16string(10, u'z'));  // in the kept string's place
    twin[2] = std::u16string(10, u'z');
    buffer.setLine(4, buffer.line(1));
    twin[4] = twin[1];
    buffer.setLine(1, std::u16string(3 * units, u'y'));
    twin[1] = std::u16string(3 * units, u'y');
    EXPECT_EQ(Lines(buffer), twin);
    buffer.releaseBefore(4);
    EXPECT_EQ(buffer.line(4), twin[4]);
}

// What the buffer asked to let go, as offsets into the one file of the test below.
std::vector<std::pair<const char*, std::size_t>> letGo;
void RecordLetGo(const char* begin, std::size_t size) { letGo.emplace_back(begin, size); }

TEST(LineBuffer, OnlyTheFilesOwnBytesAreEverLetGo)
{
    // Letting a page of the buffer's own memory go would lose an edit: only parts of the
    // file's bytes reach the file system.
    auto file = std::make_shared<std::string>("one\ntwo\nthree\n");
    LineBuffer buffer = LineBuffer::Bytes(std::shared_ptr<const char[]>(file, file->data()), file->size(), 0,
                                          {DecodeLatin1, EncodeLatin1, true}, RecordLetGo, 1);
    letGo.clear();
    buffer.forgetSource(buffer.lineBytes(1));
    buffer.setLineBytes(0, std::string(kKeptLineBytes, 'k'));
    buffer.forgetSource(buffer.lineBytes(0));  // an edited line's bytes
    buffer.forgetSource(std::string_view(file->data() + 4, file->size()));  // runs past the file's end
    LetReadBytesGo reading(buffer, buffer.lineBytes(2));
    reading(3);
    reading(5);
    ASSERT_EQ(letGo.size(), 3u);
    EXPECT_EQ(letGo[0], std::make_pair(static_cast<const char*>(file->data() + 4), std::size_t{3}));
    EXPECT_EQ(letGo[1], std::make_pair(static_cast<const char*>(file->data() + 8), std::size_t{3}));
    EXPECT_EQ(letGo[2], std::make_pair(static_cast<const char*>(file->data() + 11), std::size_t{2}));
    EXPECT_EQ(buffer.line(0), std::u16string(kKeptLineBytes, u'k'));
}

TEST(LineBuffer, PartsLetGoInTheFilesOrderGoTogetherOnceTheyFillABatch)
{
    auto file = std::make_shared<std::string>(100, 'x');
    const auto bufferOf = [&](std::size_t batch) {
        return LineBuffer::Bytes(std::shared_ptr<const char[]>(file, file->data()), file->size(), 0,
                                 {DecodeLatin1, EncodeLatin1, true}, RecordLetGo, batch);
    };
    const std::string_view bytes(*file);
    // Parts of 3 bytes with a byte between them fill 11 bytes: batches just below, at and
    // just above that.
    for (const std::size_t batch : {10u, 11u, 12u}) {
        const LineBuffer buffer = bufferOf(batch);
        letGo.clear();
        for (std::size_t at = 0; at < 12; at += 4)
            buffer.forgetSource(bytes.substr(at, 3));  // up to 3, 7, 11
        const std::size_t covered = batch <= 11 ? 11 : 0;
        ASSERT_EQ(letGo.size(), covered != 0 ? 1u : 0u) << batch;
        if (!letGo.empty()) {
            EXPECT_EQ(letGo[0], std::make_pair(static_cast<const char*>(file->data()), covered)) << batch;
        }
    }
    // A part before the batch ends it, without the bytes between: they are not passed.
    const LineBuffer buffer = bufferOf(50);
    letGo.clear();
    buffer.forgetSource(bytes.substr(40, 5));
    buffer.forgetSource(bytes.substr(10, 5));
    buffer.forgetSource(bytes.substr(15, 50));
    ASSERT_EQ(letGo.size(), 2u);
    EXPECT_EQ(letGo[0], std::make_pair(static_cast<const char*>(file->data() + 40), std::size_t{5}));
    EXPECT_EQ(letGo[1], std::make_pair(static_cast<const char*>(file->data() + 10), std::size_t{55}));
}

TEST(LineBuffer, ReleasedLinesAreForgottenAndTheRestKeepTheirText)
{
    // Edits run ahead of a release point as a walk that writes behind itself does; the
    // room of released edited text is reused, which must never touch a line still held.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        std::string file;
        std::vector<std::u16string> twin;
        for (int i = 0; i < 400; ++i) {
            const std::string line(random() % 5, static_cast<char>('a' + i % 26));
            file += line + (i % 3 == 0 ? "\r\n" : "\n");
            twin.emplace_back(line.begin(), line.end());
        }
        LineBuffer buffer = ByteBuffer(file);
        std::size_t released = 0;
        for (int step = 0; step < 1500 && released < twin.size(); ++step) {
            // Edits fall within the first four held lines. The loop condition keeps released below
            // the twin's size, so the modulus is at least 1.
            const std::size_t at = released + random() % std::min<std::size_t>(4, twin.size() - released);
            const std::u16string text(random() % 90, static_cast<char16_t>(u'A' + step % 26));
            switch (random() % 4) {
            case 0:
                buffer.insertLine(at, text);
                twin.insert(twin.begin() + static_cast<long>(at), text);
                break;
            case 1:
                // Removing the last held line would leave released equal to the size and end the
                // run. A release keeps one line too, since at is below the size.
                if (twin.size() - released > 1) {
                    buffer.removeLine(at);
                    twin.erase(twin.begin() + static_cast<long>(at));
                }
                break;
            case 2:
                // Releasing does not renumber anything: line at keeps its index and count still
                // includes the released lines, so the twin keeps them as well.
                buffer.releaseBefore(at);
                released = at;
                break;
            default:
                buffer.setLine(at, text);
                twin[at] = text;
            }
            for (std::size_t i = released; i < std::min(twin.size(), released + 6); ++i)
                ASSERT_EQ(buffer.line(i), twin[i]) << "seed " << seed << " step " << step << " line " << i;
            buffer.releaseViews();
        }
        ASSERT_EQ(buffer.count(), twin.size()) << "seed " << seed;
        for (std::size_t i = released; i < twin.size(); ++i)
            ASSERT_EQ(buffer.line(i), twin[i]) << "seed " << seed << " line " << i;
    }
}
