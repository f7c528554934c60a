#pragma once

#include "core/line_buffer.h"
#include "platform/file_system.h"

#include <string>
#include <string_view>

// The document's lines from a file's bytes: the codec is chosen by byte-order
// mark (UTF-16LE, UTF-16BE, UTF-8, else the system code page); CR LF, LF and CR
// each end a line, and a final break sets EndsWithBreak.
LineBuffer DecodeDocument(std::string_view bytes);

// The bytes of a save: the plain form (lines joined with CR LF, one more when
// EndsWithBreak, in the system code page, no mark) or the Unicode form (FF FE,
// then every line in UTF-16LE followed by CR LF).
std::string EncodeDocument(const LineBuffer& buffer, bool unicode);
// The same bytes handed on in pieces, so a big document is never held twice.
void EncodeDocumentTo(const LineBuffer& buffer, bool unicode, const ByteSink& sink);

IoStatus LoadLineBuffer(FileSystem& files, const std::string& path, LineBuffer& buffer);
IoStatus SaveLineBuffer(FileSystem& files, const std::string& path, const LineBuffer& buffer, bool unicode);
