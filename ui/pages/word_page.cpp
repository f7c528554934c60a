#include "ui/pages/word_page.h"

#include "ui/pages/box_history.h"

#include "ui/form_widgets.h"
#include "ui/pages/page_boxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const char* const kHintLeaveNewWordEmpty = "[Leave the new word box empty if remove]";

}  // namespace

using namespace form;

WordPage::WordPage(SettingsStore& settings, Dialogs& dialogs)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(2);
    auto* modes = new QButtonGroup(this);

    RadioButton5 = RadioButton("RadioButton5", "Replace words from a line:", modes, true);
    Edit8 = Edit("Edit8");
    Edit15 = Edit("Edit15");
    Edit9 = Edit("Edit9");
    Edit16 = Edit("Edit16");
    auto* words = new QGridLayout;
    words->addWidget(LabelFor("Old word1: ", Edit8), 0, 0);
    words->addWidget(Edit8, 0, 1);
    words->addWidget(LabelFor("New word1: ", Edit15), 0, 2);
    words->addWidget(Edit15, 0, 3);
    words->addWidget(LabelFor("Old word2: ", Edit9), 1, 0);
    words->addWidget(Edit9, 1, 1);
    words->addWidget(LabelFor("New word2: ", Edit16), 1, 2);
    words->addWidget(Edit16, 1, 3);
    words->addWidget(Hint(kHintLeaveNewWordEmpty), 2, 2, 1, 2);
    QWidget* wordOptions = BuildMatchOptions(WordMatchOptions, "Word", settings, dialogs);
    AddPreserveCase(WordMatchOptions, wordOptions, "Word", settings);
    words->addWidget(wordOptions, 3, 0, 1, 4);
    column->addWidget(RadioButton5);
    column->addWidget(Indented(words));
    buildBetweenRows(column, modes);
    buildLengthRows(column, modes);

    RadioButton10 = RadioButton("RadioButton10", "None of above:", modes);
    CheckBox5 = CheckBox("CheckBox5", " Reduce multiple spaces to one space", false);
    CheckBox9 = CheckBox("CheckBox9", "Remove leading Control Character", false);
    column->addWidget(RadioButton10);
    column->addWidget(Indented(Row({CheckBox5, CheckBox9})));
    column->addStretch(1);
    for (QLineEdit* box : {Edit8, Edit15, Edit9, Edit16, Edit11, Edit12, Edit23})
        AttachHistory(box, settings);
}

void WordPage::buildBetweenRows(QVBoxLayout* column, QButtonGroup* modes)
{
    RadioButton6 = RadioButton("RadioButton6", "Replace content between: ", modes);
    Edit11 = Edit("Edit11");
    Edit12 = Edit("Edit12");
    Edit23 = Edit("Edit23");
    CheckBox1 = CheckBox("CheckBox1", "Also replace the two strings", false);
    column->addLayout(Row({RadioButton6, Edit11, Label("AND"), Edit12}, false));
    auto* between = new QGridLayout;
    between->addWidget(LabelFor("New word: ", Edit23), 0, 0);
    between->addWidget(Edit23, 0, 1);
    between->addWidget(Hint(kHintLeaveNewWordEmpty), 0, 2);
    between->addWidget(CheckBox1, 1, 0, 1, 3);
    column->addWidget(Indented(between));
}

void WordPage::buildLengthRows(QVBoxLayout* column, QButtonGroup* modes)
{
    RadioButton9 = RadioButton("RadioButton9", "Replace a length of words from a line:", modes);
    ComboBox1 = ComboBox("ComboBox1", {"From Head of each line", "From End of each line"});
    UpDown1 = Spinner("UpDown1", "Edit25", Edit25);
    UpDown2 = Spinner("UpDown2", "Edit26", Edit26);
    Edit50 = Edit("Edit50");
    column->addWidget(RadioButton9);
    auto* length = new QGridLayout;
    length->addWidget(LabelFor("Direction:", ComboBox1), 0, 0);
    length->addWidget(ComboBox1, 0, 1);
    length->addWidget(LabelFor("Begin position:", UpDown1), 0, 2);
    length->addWidget(UpDown1, 0, 3);
    length->addWidget(LabelFor("Length:", UpDown2), 0, 4);
    length->addWidget(UpDown2, 0, 5);
    length->addWidget(LabelFor("New word: ", Edit50), 1, 0);
    length->addWidget(Edit50, 1, 1);
    length->setColumnStretch(6, 1);
    column->addWidget(Indented(length));
}

WordSettings WordPage::read() const
{
    WordSettings word;
    if (RadioButton6->isChecked())
        word.WordMode = WordMode::ContentBetween;
    else if (RadioButton9->isChecked())
        word.WordMode = WordMode::LengthInLine;
    else if (RadioButton10->isChecked())
        word.WordMode = WordMode::WordModeNone;
    else
        word.WordMode = WordMode::WordsInLine;
    word.OldWord1 = TextOf(Edit8);
    word.NewWord1 = TextOf(Edit15);
    word.OldWord2 = TextOf(Edit9);
    word.NewWord2 = TextOf(Edit16);
    word.BetweenFirst = TextOf(Edit11);
    word.BetweenSecond = TextOf(Edit12);
    word.BetweenNewWord = TextOf(Edit23);
    word.ReplaceDelimiters = CheckBox1->isChecked();
    word.LengthDirection = ChoiceOf<LengthDirection>(ComboBox1);
    word.LengthBegin = UpDown1->value();
    word.LengthCount = UpDown2->value();
    word.LengthNewWord = TextOf(Edit50);
    word.ReduceSpaces = CheckBox5->isChecked();
    word.RemoveLeadingControls = CheckBox9->isChecked();
    return word;
}
