/*
 * Keeps the task page consistent while it is edited: handlers show, hide, enable or relabel
 * widgets to suit the chosen options, and three labels follow the line counts of their text boxes.
 * connectTaskPageRules() ties the handlers to their signals. They take no arguments and read the
 * widgets' current state, so they can also be called directly after the program has set a list's
 * index.
 */
#include "ui/Unit1.h"

#include "core/text.h"
#include "ui/box_text.h"
#include "ui/label_click.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

constexpr int kFirstWholeLineDirection = static_cast<int>(InsertFrom::FileTop);  // the ones before count letters

void ShowLineCount(QLabel* label, const QPlainTextEdit* box)
{
    // The count comes from splitting the box's whole text again at each change.
    label->setText(QStringLiteral("Total lines: ") + QString::number(SplitBoxText(BoxText(*box)).size()));
}

}  // namespace

void TForm1::connectTaskPageRules()
{
    // Drop-down lists answer the user's choice only; check boxes and radio buttons
    // also answer a change made by the program.
    connect(ComboBox9, &QComboBox::activated, this, [this] { ComboBox9Change(); });
    connect(ComboBox5, &QComboBox::activated, this, [this] { ComboBox5Change(); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
    connect(CheckBox3, &QCheckBox::toggled, this, [this] { CheckBox3Click(); });
    // Moving from one radio button to another toggles both, one off and one on. Only the one
    // coming on may run its handler, or the panels would depend on the order of the signals.
    const auto whenChecked = [this](QRadioButton* button, void (TForm1::*handler)()) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked)
                (this->*handler)();
        });
    };
    whenChecked(RadioButton7, &TForm1::RadioButton7Click);
    whenChecked(RadioButton8, &TForm1::RadioButton8Click);
    whenChecked(RadioButton1, &TForm1::RadioButton1Click);
    whenChecked(RadioButton2, &TForm1::RadioButton2Click);
    OnLabelClick(Label21, [this] { Label21Click(); });
    connect(RichEdit3, &QPlainTextEdit::textChanged, this, [this] { RichEdit3Change(); });
    connect(RichEdit4, &QPlainTextEdit::textChanged, this, [this] { RichEdit4Change(); });
    connect(RichEdit5, &QPlainTextEdit::textChanged, this, [this] { RichEdit5Change(); });
}

void TForm1::ComboBox9Change()
{
    // The list's entries must stand in the order of LineRule, as the index is compared with the
    // enum's value.
    const bool keepMatchingLines = ComboBox9->currentIndex() == static_cast<int>(LineRule::KeepIncluding);
    Label12->setText(keepMatchingLines ? QStringLiteral("[Remove other lines]")
                                       : QStringLiteral("Replace the lines with:"));
    Edit21->setEnabled(!keepMatchingLines);
}

void TForm1::CheckBox2Click()
{
    // The two boxes exclude each other but may both be off. Unchecking the other box runs its
    // handler in turn, which finds that box unchecked and does nothing, so the calls end there.
    if (CheckBox2->isChecked())
        CheckBox3->setChecked(false);
}

void TForm1::CheckBox3Click()
{
    if (CheckBox3->isChecked())
        CheckBox2->setChecked(false);
}

void TForm1::RadioButton7Click()
{
    Panel9->show();
    Panel10->hide();
}

void TForm1::RadioButton8Click()
{
    Panel10->show();
    Panel9->hide();
}

void TForm1::RadioButton1Click()
{
    Panel1->show();
    Panel5->hide();
    Panel8->show();
    Edit10->hide();
}

void TForm1::Label21Click()
{
    // Checking RadioButton1 emits toggled, so RadioButton1Click() swaps the panels without being
    // called here.
    if (RadioButton2->isChecked())
        RadioButton1->setChecked(true);
}

void TForm1::RadioButton2Click()
{
    Panel5->show();
    Panel1->hide();
    // RadioButton1Click() sets Panel8 and Edit10 regardless of the list, so both are worked out
    // again here from its current choice.
    const bool wholeLines = ComboBox5->currentIndex() >= kFirstWholeLineDirection;
    Label25->setText(wholeLines ? QStringLiteral("(line)") : QStringLiteral("(letter)"));
    Panel8->setVisible(wholeLines);
    Edit10->setVisible(!wholeLines);
}

void TForm1::ComboBox5Change()
{
    // From FileTop on, Panel8 takes the place of Edit10 and CheckBox8 is hidden; below it, the
    // reverse holds.
    const bool wholeLines = ComboBox5->currentIndex() >= kFirstWholeLineDirection;
    Label25->setText(wholeLines ? QStringLiteral("(line)") : QStringLiteral("(letter)"));
    Panel8->setVisible(wholeLines);
    Edit10->setVisible(!wholeLines);
    CheckBox8->setVisible(!wholeLines);
}

void TForm1::RichEdit3Change() { ShowLineCount(Label32, RichEdit3); }

void TForm1::RichEdit4Change() { ShowLineCount(Label27, RichEdit4); }

void TForm1::RichEdit5Change() { ShowLineCount(Label34, RichEdit5); }
