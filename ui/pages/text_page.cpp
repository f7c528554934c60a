#include "ui/pages/text_page.h"

#include "ui/pages/box_history.h"

#include "ui/form_widgets.h"
#include "ui/pages/page_boxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace form;

TextPage::TextPage(SettingsStore& settings, Dialogs& dialogs)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(2);
    auto* modes = new QButtonGroup(this);

    RadioButton7 = RadioButton("RadioButton7", "Replace text", modes, true);
    RadioButton8 = RadioButton("RadioButton8", "Replace range", modes);
    column->addLayout(Row({RadioButton7, RadioButton8}));
    QWidget* textOptions = BuildMatchOptions(TextMatchOptions, "Text", settings, dialogs);
    AddPreserveCase(TextMatchOptions, textOptions, "Text", settings);
    CheckBoxEveryOccurrence = CheckBox("CheckBoxEveryOccurrence", "Every occurrence", false);
    RememberMatchOption(CheckBoxEveryOccurrence, "Text", "EveryOccurrence", settings);
    auto* textOptionsRow = static_cast<QHBoxLayout*>(textOptions->layout());
    textOptionsRow->insertWidget(textOptionsRow->count() - 1, CheckBoxEveryOccurrence);  // before the stretch
    column->addWidget(textOptions);

    RichEdit2 = TextBox("RichEdit2");
    auto* oldText = new QGridLayout;
    oldText->addWidget(LabelFor("Old text: ", RichEdit2), 0, 0, Qt::AlignTop);
    oldText->addWidget(RichEdit2, 0, 1);
    Panel9 = Panel("Panel9", oldText);
    column->addWidget(Panel9, 1);

    Edit45 = Edit("Edit45");
    Edit49 = Edit("Edit49");
    CheckBox14 = CheckBox("CheckBox14", "Also remove the two texts of boxes", false);
    auto* range = new QGridLayout;
    range->addWidget(LabelFor("From text: ", Edit45), 0, 0);
    range->addWidget(Edit45, 0, 1);
    range->addWidget(LabelFor("To text: ", Edit49), 1, 0);
    range->addWidget(Edit49, 1, 1);
    range->addWidget(CheckBox14, 2, 1);
    range->setRowStretch(3, 1);
    Panel10 = Panel("Panel10", range);
    Panel10->hide();
    column->addWidget(Panel10, 1);

    RichEdit4 = TextBox("RichEdit4");
    Label27 = Named(Label("Total lines: 0"), "Label27");
    auto* newText = new QGridLayout;
    newText->addWidget(LabelFor("New text: ", RichEdit4), 0, 0, Qt::AlignTop);
    newText->addWidget(RichEdit4, 0, 1);
    newText->addWidget(Label27, 1, 1);
    column->addLayout(newText, 1);
    for (QLineEdit* box : {Edit45, Edit49})
        AttachHistory(box, settings);
    connectRules();
}

void TextPage::connectRules()
{
    OnChecked(RadioButton7, this, [this] { RadioButton7Click(); });
    OnChecked(RadioButton8, this, [this] { RadioButton8Click(); });
    connect(RichEdit4, &QPlainTextEdit::textChanged, this, [this] { RichEdit4Change(); });
}

TextSettings TextPage::read() const
{
    TextSettings text;
    text.TextMode = RadioButton8->isChecked() ? TextMode::ReplaceRangeMode : TextMode::ReplaceTextMode;
    text.OldText = LinesOf(RichEdit2);
    text.RangeFrom = TextOf(Edit45);
    text.RangeTo = TextOf(Edit49);
    text.RemoveRangeEnds = CheckBox14->isChecked();
    text.NewText = LinesOf(RichEdit4);
    return text;
}

MatchOptions TextPage::matchOptions() const
{
    MatchOptions options = ReadMatchOptions(TextMatchOptions);
    options.EveryOccurrence = CheckBoxEveryOccurrence->isChecked();
    return options;
}

void TextPage::RadioButton7Click()
{
    Panel9->show();
    Panel10->hide();
}

void TextPage::RadioButton8Click()
{
    Panel10->show();
    Panel9->hide();
}

void TextPage::RichEdit4Change() { ShowLineCount(Label27, RichEdit4); }
