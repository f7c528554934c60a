#pragma once

#include <string>

class QPlainTextEdit;

// The box's text as typed, lines joined with LF. Unlike toPlainText() it keeps
// non-breaking spaces, which the edits must match exactly.
std::u16string BoxText(const QPlainTextEdit& box);
