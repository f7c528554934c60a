#pragma once

#include "document/document.h"

#include <string_view>

// A file with a NUL byte in its first 8,000 bytes and no UTF-16 byte-order mark is not text.
bool LooksBinary(std::string_view bytes);

// The document's lines from a file's bytes: the codec is chosen by byte-order
// mark (UTF-16LE, UTF-16BE, UTF-8, else the system code page); CR LF, LF and CR
// each end a line, and a final break sets EndsWithBreak. A UTF-16 file's lone
// last byte goes to oddTail, and the buffer alone has no place for it.
Document DecodeDocument(FileBytes bytes);
LineBuffer DecodeDocument(std::string_view bytes);
