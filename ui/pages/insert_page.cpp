#include "ui/pages/insert_page.h"

#include "ui/pages/box_history.h"

#include "ui/form_widgets.h"
#include "ui/label_click.h"
#include "ui/pages/page_boxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kFirstWholeLineDirection = static_cast<int>(InsertFrom::FileTop);  // the ones before count letters

}  // namespace

using namespace form;

InsertPage::InsertPage(SettingsStore& settings, Dialogs& dialogs)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(2);
    auto* modes = new QButtonGroup(this);

    RadioButton1 = RadioButton("RadioButton1", "", modes, true);
    Label21 = Named(Label("Insert to an existing word"), "Label21");
    RadioButton2 = RadioButton("RadioButton2", "Insert to position", modes);
    auto* choice = Row({RadioButton1, Label21}, false);
    // The label is the radio button's caption, so it keeps the gap a caption would have.
    choice->setSpacing(RadioButton1->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, RadioButton1));
    choice->addSpacing(30);
    choice->addWidget(RadioButton2);
    choice->addStretch(1);
    column->addLayout(choice);
    column->addWidget(buildWordGroup(settings, dialogs));
    column->addWidget(buildPositionGroup());

    // The one-line box takes the multi-line box's place; one of the two is shown.
    RichEdit3 = TextBox("RichEdit3");
    Label32 = Named(Label("Total lines: 0"), "Label32");
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(RichEdit3, 1);
    lines->addWidget(Label32);
    Panel8 = Panel("Panel8", lines);
    Edit10 = Edit("Edit10");
    Edit10->hide();
    auto* sharedPlace = new QVBoxLayout;
    sharedPlace->addWidget(Panel8, 1);
    sharedPlace->addWidget(Edit10);
    sharedPlace->addStretch(0);
    auto* newText = new QGridLayout;
    newText->addWidget(LabelFor("New text: ", RichEdit3), 0, 0, Qt::AlignTop);
    newText->addLayout(sharedPlace, 0, 1);
    column->addLayout(newText, 1);
    for (QLineEdit* box : {Edit43, Edit10})
        AttachHistory(box, settings);
    connectRules();
}

QWidget* InsertPage::buildWordGroup(SettingsStore& settings, Dialogs& dialogs)
{
    Edit43 = Edit("Edit43");
    auto* sides = new QButtonGroup(this);
    RadioButton3 = RadioButton("RadioButton3", "Before the word", sides, true);
    RadioButton4 = RadioButton("RadioButton4", "Behind the word", sides);
    auto* side = Named(new QFrame, "InsertSideGroup");
    side->setFrameShape(QFrame::StyledPanel);
    auto* sideRow = Row({RadioButton3, RadioButton4}, false);
    sideRow->setContentsMargins(4, 1, 4, 1);
    side->setLayout(sideRow);
    auto* wordRows = new QVBoxLayout;
    wordRows->setContentsMargins(0, 0, 0, 0);
    wordRows->addLayout(Row({LabelFor("The existing word: ", Edit43), Edit43, side}));
    wordRows->addWidget(BuildMatchOptions(InsertMatchOptions, "Insert", settings, dialogs));
    Panel1 = Panel("Panel1", wordRows);
    return Panel1;
}

QWidget* InsertPage::buildPositionGroup()
{
    ComboBox5 = ComboBox("ComboBox5", {"From Head of each line", "From End of each line", "From Top of the file",
                                       "From Bottom of the file"});
    UpDown5 = Spinner("UpDown5", "Edit35", Edit35);
    Label25 = Named(Label("(letter)"), "Label25");
    CheckBox8 = CheckBox("CheckBox8", "Do not insert to empty lines", true);
    auto* position = new QGridLayout;
    position->addWidget(LabelFor("Direction:", ComboBox5), 0, 0);
    position->addWidget(ComboBox5, 0, 1);
    position->addWidget(LabelFor("Insert position:", UpDown5), 0, 2);
    position->addWidget(UpDown5, 0, 3);
    position->addWidget(Label25, 0, 4);
    position->addWidget(CheckBox8, 1, 1, 1, 4);
    position->setColumnStretch(5, 1);
    Panel5 = Panel("Panel5", position);
    Panel5->hide();
    return Panel5;
}

void InsertPage::connectRules()
{
    // The drop-down list answers the user's choice only; the radio buttons also a change made by the program.
    connect(ComboBox5, &QComboBox::activated, this, [this] { ComboBox5Change(); });
    OnChecked(RadioButton1, this, [this] { RadioButton1Click(); });
    OnChecked(RadioButton2, this, [this] { RadioButton2Click(); });
    OnLabelClick(Label21, [this] { Label21Click(); });
    connect(RichEdit3, &QPlainTextEdit::textChanged, this, [this] { RichEdit3Change(); });
}

InsertSettings InsertPage::read() const
{
    InsertSettings insert;
    insert.InsertMode = RadioButton2->isChecked() ? InsertMode::InsertAtPosition : InsertMode::InsertAtWord;
    insert.AnchorWord = TextOf(Edit43);
    insert.InsertBefore = RadioButton3->isChecked();
    insert.InsertFrom = ChoiceOf<InsertFrom>(ComboBox5);
    insert.InsertPosition = UpDown5->value();
    insert.SkipEmptyLines = CheckBox8->isChecked();
    insert.InsertText = LinesOf(RichEdit3);
    insert.InsertLineText = TextOf(Edit10);
    return insert;
}

void InsertPage::RadioButton1Click()
{
    Panel1->show();
    Panel5->hide();
    Panel8->show();
    Edit10->hide();
}

void InsertPage::Label21Click()
{
    if (RadioButton2->isChecked())
        RadioButton1->setChecked(true);
}

void InsertPage::RadioButton2Click()
{
    Panel5->show();
    Panel1->hide();
    showUnitOfDirection();
}

void InsertPage::ComboBox5Change()
{
    const bool wholeLines = showUnitOfDirection();
    CheckBox8->setVisible(!wholeLines);
}

bool InsertPage::showUnitOfDirection()
{
    const bool wholeLines = ComboBox5->currentIndex() >= kFirstWholeLineDirection;
    Label25->setText(wholeLines ? QStringLiteral("(line)") : QStringLiteral("(letter)"));
    Panel8->setVisible(wholeLines);
    Edit10->setVisible(!wholeLines);
    return wholeLines;
}

void InsertPage::RichEdit3Change() { ShowLineCount(Label32, RichEdit3); }
