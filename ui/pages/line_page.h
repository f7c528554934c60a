#pragma once

#include "core/edit_task.h"
#include "ui/pages/match_option_boxes.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

// The "replace Line" page: its controls, the task's line settings they hold, and the
// rules by which some of them relabel, enable or clear others.
class LinePage final : public QWidget {
public:
    LinePage(SettingsStore& settings, Dialogs& dialogs);

    LineSettings read() const;
    // Shows settings and options in the page's boxes: read() and matchOptions() then give them back.
    void load(const LineSettings& settings, const MatchOptions& options);
    MatchOptions matchOptions() const { return ReadMatchOptions(LineMatchOptions); }

    QRadioButton* RadioButton11 = nullptr;  // mode: lines chosen by what they hold
    QComboBox* ComboBox9 = nullptr;         // the chosen lines are replaced, or the others removed
    QLineEdit* Edit3 = nullptr;             // the first text a line must hold
    QComboBox* ComboBox3 = nullptr;         // either text or both
    QLineEdit* Edit4 = nullptr;             // the second text
    QLabel* Label12 = nullptr;              // Edit21's label, which tells what ComboBox9 does
    QLineEdit* Edit21 = nullptr;            // what a chosen line becomes
    MatchOptionBoxes LineMatchOptions;      // how Edit3 and Edit4 match
    QRadioButton* RadioButton12 = nullptr;  // mode: lines chosen by position
    QComboBox* ComboBox2 = nullptr;         // counted from the file's top or bottom
    QSpinBox* UpDown3 = nullptr;            // first line of the range
    QLineEdit* Edit2 = nullptr;             // UpDown3's text
    QSpinBox* UpDown4 = nullptr;            // lines in the range
    QLineEdit* Edit13 = nullptr;            // UpDown4's text
    QPlainTextEdit* RichEdit5 = nullptr;    // the lines the range becomes
    QLabel* Label34 = nullptr;              // RichEdit5's line count
    QRadioButton* RadioButton13 = nullptr;  // mode: none of the two, the clean-ups only
    QCheckBox* CheckBox2 = nullptr;         // every empty line goes
    QCheckBox* CheckBox3 = nullptr;         // runs of empty lines become one

    void ComboBox9Change();
    void CheckBox2Click();
    void CheckBox3Click();
    void RichEdit5Change();

private:
    void connectRules();
};
