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

// The "Insert" page: its controls, the task's insert settings they hold, and the rules
// by which the mode and the direction show the groups and the text box that apply.
class InsertPage final : public QWidget {
public:
    InsertPage(SettingsStore& settings, Dialogs& dialogs);

    InsertSettings read() const;
    // Shows settings and options in the page's boxes: read() and matchOptions() then give them back.
    void load(const InsertSettings& settings, const MatchOptions& options);
    MatchOptions matchOptions() const { return ReadMatchOptions(InsertMatchOptions); }

    QRadioButton* RadioButton1 = nullptr;   // mode: insert at an existing word; Label21 is its caption
    QLabel* Label21 = nullptr;              // RadioButton1's caption, which a click checks it by
    QRadioButton* RadioButton2 = nullptr;   // mode: insert at a position
    QWidget* Panel1 = nullptr;              // the word's group, shown in word mode
    QLineEdit* Edit43 = nullptr;            // the word the text goes beside
    QRadioButton* RadioButton3 = nullptr;   // the text goes before the word
    QRadioButton* RadioButton4 = nullptr;   // the text goes behind the word
    MatchOptionBoxes InsertMatchOptions;    // how Edit43 matches
    QWidget* Panel5 = nullptr;              // the position's group, shown in position mode
    QComboBox* ComboBox5 = nullptr;         // the position counts letters of a line or lines of the file
    QSpinBox* UpDown5 = nullptr;            // the position
    QLineEdit* Edit35 = nullptr;            // UpDown5's text
    QLabel* Label25 = nullptr;              // the position's unit: letter or line
    QCheckBox* CheckBox8 = nullptr;         // empty lines get no text
    QWidget* Panel8 = nullptr;              // RichEdit3's group, where whole lines go in
    QPlainTextEdit* RichEdit3 = nullptr;    // the text, as lines
    QLabel* Label32 = nullptr;              // RichEdit3's line count
    QLineEdit* Edit10 = nullptr;            // the text within a line, in Panel8's place

    void RadioButton1Click();
    void Label21Click();
    void RadioButton2Click();
    void ComboBox5Change();
    void RichEdit3Change();

private:
    QWidget* buildWordGroup(SettingsStore& settings, Dialogs& dialogs);
    QWidget* buildPositionGroup();
    void connectRules();
    // Panel8 or Edit10 and the unit label, as the direction counts lines or letters.
    bool showUnitOfDirection();
};
