#pragma once

#include "core/edit_task.h"
#include "ui/pages/match_option_boxes.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

// The "replace Word" page: its controls and the task's word settings they hold.
// A spinner's EditNN is its spin box's own line edit.
class WordPage final : public QWidget {
public:
    WordPage(SettingsStore& settings, Dialogs& dialogs);

    WordSettings read() const;
    // Shows settings and options in the page's boxes: read() and matchOptions() then give them back.
    void load(const WordSettings& settings, const MatchOptions& options);
    MatchOptions matchOptions() const { return ReadMatchOptions(WordMatchOptions); }

    QRadioButton* RadioButton5 = nullptr;   // mode: replace the word pairs
    QLineEdit* Edit8 = nullptr;             // old word 1
    QLineEdit* Edit15 = nullptr;            // new word 1
    QLineEdit* Edit9 = nullptr;             // old word 2
    QLineEdit* Edit16 = nullptr;            // new word 2
    MatchOptionBoxes WordMatchOptions;      // how the old words match
    QRadioButton* RadioButton6 = nullptr;   // mode: replace the content between two strings
    QLineEdit* Edit11 = nullptr;            // the first string
    QLineEdit* Edit12 = nullptr;            // the second string
    QLineEdit* Edit23 = nullptr;            // what the content becomes
    QCheckBox* CheckBox1 = nullptr;         // the two strings go too
    QRadioButton* RadioButton9 = nullptr;   // mode: replace a length of each line
    QComboBox* ComboBox1 = nullptr;         // counted from the line's head or end
    QSpinBox* UpDown1 = nullptr;            // first character of the length
    QLineEdit* Edit25 = nullptr;            // UpDown1's text
    QSpinBox* UpDown2 = nullptr;            // characters in the length
    QLineEdit* Edit26 = nullptr;            // UpDown2's text
    QLineEdit* Edit50 = nullptr;            // what the length becomes
    QRadioButton* RadioButton10 = nullptr;  // mode: none of the three, the clean-ups only
    QCheckBox* CheckBox5 = nullptr;         // runs of spaces become one
    QCheckBox* CheckBox9 = nullptr;         // leading control characters go

private:
    void buildBetweenRows(QVBoxLayout* column, QButtonGroup* modes);
    void buildLengthRows(QVBoxLayout* column, QButtonGroup* modes);
};
