#pragma once

#include "core/encoding_choice.h"
#include "document/document.h"

#include <string>
#include <string_view>

// A file with a NUL byte in its first 8,000 bytes and no UTF-16 byte-order mark is not text.
bool LooksBinary(std::string_view bytes);
// The same, except that under the Automatic choice a file without any mark that Utf16ByNuls
// knows for UTF-16 is text.
bool LooksBinary(std::string_view bytes, const EncodingChoice& choice);

// A document read, or why its file cannot be edited in the encoding chosen.
struct DecodeOutcome {
    Document document;
    std::string refusal;  // empty when the document was read
};

// The document's lines from a file's bytes: the codec is chosen by byte-order
// mark (UTF-16LE, UTF-16BE, UTF-8), else by the choice for files without one (see
// ReadingOf). CR LF, LF and CR each end a line, and a final break sets EndsWithBreak.
// A UTF-16 file's lone last byte goes to oddTail, and the buffer alone has no place
// for it. A file in a named encoding is read only when its bytes convert to text and
// back unchanged: else one the detector named is read as the code page, as it would
// be without detection, and one the user named is refused.
DecodeOutcome DecodeAs(FileBytes bytes, const EncodingChoice& choice);
// The same for a file without a mark read as the system code page, whatever it holds.
Document DecodeDocument(FileBytes bytes);
LineBuffer DecodeDocument(std::string_view bytes);
