#pragma once

#include "core/edit_task.h"

class Dialogs;
class QCheckBox;
class QToolButton;
class QWidget;
class SettingsStore;

// "Regular expression", "Match case" and "Whole word" of one task page, and its "?" button.
struct MatchOptionBoxes {
    QCheckBox* RegularExpression = nullptr;  // the find texts are patterns
    QCheckBox* MatchCase = nullptr;          // upper and lower case differ
    QCheckBox* WholeWord = nullptr;          // a match stands between word edges
    QToolButton* SyntaxButton = nullptr;     // shows the pattern syntax
    QCheckBox* PreserveCase = nullptr;       // pages that replace words or text: new texts take the match's case
};

// The page's row of boxes, named "<page>MatchOptions"; each box is kept in the settings under
// the page's name ("MatchWordMatchCase"), restored now and written on every change.
QWidget* BuildMatchOptions(MatchOptionBoxes& boxes, const char* page, SettingsStore& settings, Dialogs& dialogs);
// Adds "Preserve case" beside "Match case" to the row BuildMatchOptions made.
void AddPreserveCase(MatchOptionBoxes& boxes, QWidget* row, const char* page, SettingsStore& settings);
// One more box of the page's options, kept in the settings the same way.
void RememberMatchOption(QCheckBox* box, const char* page, const char* option, SettingsStore& settings);
MatchOptions ReadMatchOptions(const MatchOptionBoxes& boxes);
void ShowMatchOptions(const MatchOptionBoxes& boxes, const MatchOptions& options);
