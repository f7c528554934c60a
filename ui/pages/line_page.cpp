#include "ui/pages/line_page.h"

#include "ui/pages/box_history.h"

#include "ui/form_widgets.h"
#include "ui/pages/page_boxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace form;

LinePage::LinePage(SettingsStore& settings, Dialogs& dialogs)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(2);
    auto* modes = new QButtonGroup(this);

    RadioButton11 = RadioButton("RadioButton11", "Replace lines by content:", modes, true);
    ComboBox9 = ComboBox("ComboBox9", {"Replace a line if it include: ", "Keep a line if it include: "});
    Edit3 = Edit("Edit3");
    ComboBox3 = ComboBox("ComboBox3", {"Or", "And"});
    Edit4 = Edit("Edit4");
    Edit21 = Edit("Edit21");
    Label12 = Named(LabelFor("Replace the  lines with: ", Edit21), "Label12");
    column->addWidget(RadioButton11);
    auto* content = new QGridLayout;
    content->addWidget(ComboBox9, 0, 0);
    content->addWidget(Edit3, 0, 1);
    content->addWidget(ComboBox3, 0, 2);
    content->addWidget(Edit4, 0, 3);
    content->addWidget(Label12, 1, 0);
    content->addWidget(Edit21, 1, 1, 1, 3);
    content->addWidget(BuildMatchOptions(LineMatchOptions, "Line", settings, dialogs), 2, 0, 1, 4);
    column->addWidget(Indented(content));

    RadioButton12 = RadioButton("RadioButton12", "Replace lines by position:", modes);
    ComboBox2 = ComboBox("ComboBox2", {"From Top of the file", "From Bottom of the file"});
    UpDown3 = Spinner("UpDown3", "Edit2", Edit2);
    UpDown4 = Spinner("UpDown4", "Edit13", Edit13);
    RichEdit5 = TextBox("RichEdit5");
    Label34 = Named(Label("Total lines: 0"), "Label34");
    column->addWidget(RadioButton12);
    auto* position = new QGridLayout;
    position->addWidget(LabelFor("Direction:", ComboBox2), 0, 0);
    position->addWidget(ComboBox2, 0, 1);
    position->addWidget(LabelFor("Begin position:", UpDown3), 0, 2);
    position->addWidget(UpDown3, 0, 3);
    position->addWidget(LabelFor("Number of lines:", UpDown4), 0, 4);
    position->addWidget(UpDown4, 0, 5);
    position->addWidget(LabelFor("New text: ", RichEdit5), 1, 0, Qt::AlignTop);
    // The box takes the page's width too; the row above keeps its controls together.
    position->addWidget(RichEdit5, 1, 1, 1, 6);
    position->addWidget(Label34, 2, 1, 1, 6);
    position->setColumnStretch(6, 1);
    column->addWidget(Indented(position), 1);

    RadioButton13 = RadioButton("RadioButton13", "None of above:", modes);
    CheckBox2 = CheckBox("CheckBox2", " Remove ALL empty lines", false);
    CheckBox3 = CheckBox("CheckBox3", " Reduce multiple empty lines to one empty line", false);
    column->addWidget(RadioButton13);
    column->addWidget(Indented(Row({CheckBox2, CheckBox3})));
    for (QLineEdit* box : {Edit3, Edit4, Edit21})
        AttachHistory(box, settings);
    connectRules();
}

void LinePage::connectRules()
{
    // The drop-down list answers the user's choice only; the check boxes also a change made by the program.
    connect(ComboBox9, &QComboBox::activated, this, [this] { ComboBox9Change(); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
    connect(CheckBox3, &QCheckBox::toggled, this, [this] { CheckBox3Click(); });
    connect(RichEdit5, &QPlainTextEdit::textChanged, this, [this] { RichEdit5Change(); });
}

LineSettings LinePage::read() const
{
    LineSettings line;
    if (RadioButton12->isChecked())
        line.LineMode = LineMode::LinesByPosition;
    else if (RadioButton13->isChecked())
        line.LineMode = LineMode::LineModeNone;
    else
        line.LineMode = LineMode::LinesByContent;
    line.LineRule = ChoiceOf<LineRule>(ComboBox9);
    line.LineTerm1 = TextOf(Edit3);
    line.LineJoin = ChoiceOf<LineJoin>(ComboBox3);
    line.LineTerm2 = TextOf(Edit4);
    line.LineReplacement = TextOf(Edit21);
    line.LineFrom = ChoiceOf<LineFrom>(ComboBox2);
    line.LineBegin = UpDown3->value();
    line.LineCount = UpDown4->value();
    line.LineNewText = LinesOf(RichEdit5);
    line.RemoveEmptyLines = CheckBox2->isChecked();
    line.SqueezeEmptyLines = CheckBox3->isChecked();
    return line;
}

void LinePage::ComboBox9Change()
{
    const bool keepMatchingLines = ComboBox9->currentIndex() == static_cast<int>(LineRule::KeepIncluding);
    Label12->setText(keepMatchingLines ? QStringLiteral("[Remove other lines]")
                                       : QStringLiteral("Replace the lines with:"));
    Edit21->setEnabled(!keepMatchingLines);
}

void LinePage::CheckBox2Click()
{
    if (CheckBox2->isChecked())
        CheckBox3->setChecked(false);
}

void LinePage::CheckBox3Click()
{
    if (CheckBox3->isChecked())
        CheckBox2->setChecked(false);
}

void LinePage::RichEdit5Change() { ShowLineCount(Label34, RichEdit5); }
