#pragma once

#include "core/edit_task.h"
#include "ui/pages/match_option_boxes.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The "replace Text" page: its controls, the task's text settings they hold, and the
// mode buttons that show the old text's box or the range's.
class TextPage final : public QWidget {
public:
    TextPage(SettingsStore& settings, Dialogs& dialogs);

    TextSettings read() const;
    // Shows settings and options in the page's boxes: read() and matchOptions() then give them back.
    void load(const TextSettings& settings, const MatchOptions& options);
    // With "Every occurrence", which only this page has.
    MatchOptions matchOptions() const;

    QRadioButton* RadioButton7 = nullptr;            // mode: replace the old text
    QRadioButton* RadioButton8 = nullptr;            // mode: replace a range
    MatchOptionBoxes TextMatchOptions;               // how the old text matches
    QCheckBox* CheckBoxEveryOccurrence = nullptr;    // a one-line old text matches every time in a line
    QWidget* Panel9 = nullptr;                       // the old text's group, shown in text mode
    QPlainTextEdit* RichEdit2 = nullptr;             // the old text
    QWidget* Panel10 = nullptr;                      // the range's group, shown in range mode
    QLineEdit* Edit45 = nullptr;                     // the text the range begins with
    QLineEdit* Edit49 = nullptr;                     // the text the range ends with
    QCheckBox* CheckBox14 = nullptr;                 // the two end texts go too
    QPlainTextEdit* RichEdit4 = nullptr;             // the new text
    QLabel* Label27 = nullptr;                       // RichEdit4's line count

    void RadioButton7Click();
    void RadioButton8Click();
    void RichEdit4Change();

private:
    void connectRules();
};
