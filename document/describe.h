#pragma once

#include "document/document.h"

#include <string>

// The kinds of line break a text holds.
enum class LineBreaks { None, LF, CRLF, CR, Mixed };

// Looks through the whole of the document's text as read, before any edit.
LineBreaks LineBreaksOf(const Document& document);

// How a list, a report or a dry run names a file's encoding: "UTF-8", "UTF-8 with mark",
// "UTF-16 LE", "UTF-16 BE (detected)", "windows-1252 (detected)", "KOI8-R".
std::string EncodingLabel(const Document& document);
// "LF", "CR LF", "CR", "mixed", "no line break".
std::string LineBreaksLabel(LineBreaks breaks);
// Both, as one column shows them: "windows-1252 (detected), CR LF".
std::string TextFormatLabel(const Document& document);
