// Any bytes decode without a crash, and a save of what was decoded reads back
// as the same lines.

#include "fuzz/fuzz_check.h"
#include "document/document_io.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

bool StartsWithMark(std::string_view bytes)
{
    for (std::string_view mark : {std::string_view("\xFF\xFE"), std::string_view("\xFE\xFF"),
                                  std::string_view("\xEF\xBB\xBF")})
        if (bytes.substr(0, mark.size()) == mark)
            return true;
    return false;
}

bool HoldsLoneSurrogate(const LineBuffer& document)
{
    for (std::size_t i = 0; i < document.count(); ++i) {
        const std::u16string_view line = document.line(i);
        for (std::size_t k = 0; k < line.size(); ++k) {
            const char16_t unit = line[k];
            if (unit >= 0xD800 && unit <= 0xDBFF && k + 1 < line.size() && line[k + 1] >= 0xDC00 &&
                line[k + 1] <= 0xDFFF)
                ++k;
            else if (unit >= 0xD800 && unit <= 0xDFFF)
                return true;
        }
    }
    return false;
}

// The plain form holds the code page's text without a mark: a UTF-16 document's
// lone surrogates have no bytes there, and text that begins like a mark is read
// back as another encoding.
bool PlainFormCanHold(std::string_view input, const LineBuffer& document, std::string_view plain)
{
    const bool fromUtf16 = input.substr(0, 2) == "\xFF\xFE" || input.substr(0, 2) == "\xFE\xFF";
    return !StartsWithMark(plain) && !(fromUtf16 && HoldsLoneSurrogate(document));
}

void CheckRoundTrip(std::string_view bytes)
{
    auto copy = std::make_shared<std::string>(bytes);
    const Document loaded = DecodeDocument(FileBytes{std::shared_ptr<const char[]>(copy, copy->data()), copy->size()});
    Require(EncodeDocument(loaded, SaveForm::KeepFormat) == bytes, "a Keep-format save of an unedited file gives back its bytes");
    // Whatever detection makes of the file, and in an encoding named for it, an unedited save is the file.
    for (const EncodingChoice& choice : {EncodingChoice{}, EncodingChoice{EncodingRule::Named, "Shift_JIS"}}) {
        const DecodeOutcome read = DecodeAs(FileBytes{std::shared_ptr<const char[]>(copy, copy->data()), copy->size()}, choice);
        Require(EncodeDocument(read.document, SaveForm::KeepFormat) == bytes,
                "a Keep-format save of an unedited file read in any encoding gives back its bytes");
    }

    const LineBuffer document = DecodeDocument(bytes);
    const std::vector<std::u16string> lines = document.lines();

    const std::string unicode = EncodeDocument(document, SaveForm::Unicode);
    Require(DecodeDocument(unicode).lines() == lines, "a Unicode save reads back as the same lines");

    const std::string plain = EncodeDocument(document, SaveForm::Plain);
    if (PlainFormCanHold(bytes, document, plain)) {
        const LineBuffer reloaded = DecodeDocument(plain);
        Require(reloaded.lines() == lines, "a plain save reads back as the same lines");
        Require(reloaded.EndsWithBreak() == document.EndsWithBreak(), "a plain save keeps the final break");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckRoundTrip(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
