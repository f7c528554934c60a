/*
 * Builds the four task pages: words, lines, text and insertion. Each builder creates its controls,
 * stores in form members those that other code needs, and returns a page without a parent, which
 * the caller must place in the window. No signals are connected here, so the builders set just the
 * starting state, including which of two alternative panels is hidden. They create new controls on
 * every call and overwrite the members, so each is meant to run once.
 */
#include "ui/Unit1.h"

#include "ui/form_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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

// Shared by two modes of the word page, where an empty new word means removal.
const char* const kHintLeaveNewWordEmpty = "[Leave the new word box empty if remove]";

}  // namespace

using namespace form;

// Three of the modes have their own input fields and the last one has two clean-up options; each
// mode's fields stand indented below or beside its radio button.
QWidget* TForm1::buildWordPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setSpacing(2);
    // Qt makes radio buttons exclusive among siblings, and these may end up under different
    // parents. The group keeps them exclusive wherever the layouts put them; the page owns it.
    auto* modes = new QButtonGroup(page);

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
    // Starts in column 2 and spans two, so the hint stands under the new word boxes it speaks of.
    words->addWidget(Hint(kHintLeaveNewWordEmpty), 2, 2, 1, 2);
    // Spans all four columns. Each page passes its own options member, so the match settings of
    // one page are separate from those of the others.
    words->addWidget(buildMatchOptions(WordMatchOptions, "Word"), 3, 0, 1, 4);
    column->addWidget(RadioButton5);
    column->addWidget(Indented(words));

    RadioButton6 = RadioButton("RadioButton6", "Replace content between: ", modes);
    Edit11 = Edit("Edit11");
    Edit12 = Edit("Edit12");
    Edit23 = Edit("Edit23");
    CheckBox1 = CheckBox("CheckBox1", "Also replace the two strings", false);
    // Here the fields share a line with the radio button, so the row goes straight into the column
    // and just the remaining fields are indented below.
    column->addLayout(Row({RadioButton6, Edit11, Label("AND"), Edit12}, false));
    auto* between = new QGridLayout;
    between->addWidget(LabelFor("New word: ", Edit23), 0, 0);
    between->addWidget(Edit23, 0, 1);
    between->addWidget(Hint(kHintLeaveNewWordEmpty), 0, 2);
    between->addWidget(CheckBox1, 1, 0, 1, 3);
    column->addWidget(Indented(between));

    RadioButton9 = RadioButton("RadioButton9", "Replace a length of words from a line:", modes);
    ComboBox1 = ComboBox("ComboBox1", {"From Head of each line", "From End of each line"});
    // One call serves two members: the result goes to UpDown1, while Edit25 is passed in along
    // with its own object name.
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
    // Column 6 is one past the last control. As the sole column with a stretch it takes the spare
    // width and keeps the fields together on the left.
    length->setColumnStretch(6, 1);
    column->addWidget(Indented(length));

    RadioButton10 = RadioButton("RadioButton10", "None of above:", modes);
    // These are check boxes outside the button group, so both can be on at once.
    CheckBox5 = CheckBox("CheckBox5", " Reduce multiple spaces to one space", false);
    CheckBox9 = CheckBox("CheckBox9", "Remove leading Control Character", false);
    column->addWidget(RadioButton10);
    column->addWidget(Indented(Row({CheckBox5, CheckBox9})));
    // No field on this page needs to grow in height, so the stretch takes what is left and holds
    // the groups at the top.
    column->addStretch(1);
    return page;
}

QWidget* TForm1::buildLinePage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setSpacing(2);
    auto* modes = new QButtonGroup(page);

    RadioButton11 = RadioButton("RadioButton11", "Replace lines by content:", modes, true);
    // The order of the texts fixes the indexes, 0 for replace and 1 for keep; code that reads the
    // index depends on it.
    ComboBox9 = ComboBox("ComboBox9", {"Replace a line if it include: ", "Keep a line if it include: "});
    Edit3 = Edit("Edit3");
    ComboBox3 = ComboBox("ComboBox3", {"Or", "And"});
    Edit4 = Edit("Edit4");
    Edit21 = Edit("Edit21");
    // Unlike the other captions of this group, this label is kept in a member and named, so it can
    // be reached after the page is built.
    Label12 = Named(LabelFor("Replace the  lines with: ", Edit21), "Label12");
    column->addWidget(RadioButton11);
    auto* content = new QGridLayout;
    content->addWidget(ComboBox9, 0, 0);
    content->addWidget(Edit3, 0, 1);
    content->addWidget(ComboBox3, 0, 2);
    content->addWidget(Edit4, 0, 3);
    content->addWidget(Label12, 1, 0);
    // Spans columns 1 to 3, so the box runs from the left edge of Edit3 to the right edge of
    // Edit4.
    content->addWidget(Edit21, 1, 1, 1, 3);
    content->addWidget(buildMatchOptions(LineMatchOptions, "Line"), 2, 0, 1, 4);
    column->addWidget(Indented(content));

    RadioButton12 = RadioButton("RadioButton12", "Replace lines by position:", modes);
    ComboBox2 = ComboBox("ComboBox2", {"From Top of the file", "From Bottom of the file"});
    UpDown3 = Spinner("UpDown3", "Edit2", Edit2);
    UpDown4 = Spinner("UpDown4", "Edit13", Edit13);
    RichEdit5 = TextBox("RichEdit5");
    // The text fits an empty box. Nothing here updates it, so whatever fills RichEdit5 has to see
    // to the count.
    Label34 = Named(Label("Total lines: 0"), "Label34");
    column->addWidget(RadioButton12);
    auto* position = new QGridLayout;
    position->addWidget(LabelFor("Direction:", ComboBox2), 0, 0);
    position->addWidget(ComboBox2, 0, 1);
    position->addWidget(LabelFor("Begin position:", UpDown3), 0, 2);
    position->addWidget(UpDown3, 0, 3);
    position->addWidget(LabelFor("Number of lines:", UpDown4), 0, 4);
    position->addWidget(UpDown4, 0, 5);
    // Without the top alignment the caption would be centred against the tall text box and not
    // stand beside its first line.
    position->addWidget(LabelFor("New text: ", RichEdit5), 1, 0, Qt::AlignTop);
    position->addWidget(RichEdit5, 1, 1, 1, 5);
    position->addWidget(Label34, 2, 1, 1, 5);
    position->setColumnStretch(6, 1);
    // The stretch of 1 gives this group the spare height, so the text box grows with the window.
    // That is why this page needs no stretch at its end.
    column->addWidget(Indented(position), 1);

    RadioButton13 = RadioButton("RadioButton13", "None of above:", modes);
    CheckBox2 = CheckBox("CheckBox2", " Remove ALL empty lines", false);
    CheckBox3 = CheckBox("CheckBox3", " Reduce multiple empty lines to one empty line", false);
    column->addWidget(RadioButton13);
    column->addWidget(Indented(Row({CheckBox2, CheckBox3})));
    return page;
}

// The two modes swap panels in the same place: Panel9 holds the old text, Panel10 the two ends of
// a range. The new text box lies outside both and stays in view for either mode.
QWidget* TForm1::buildTextPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setSpacing(2);
    auto* modes = new QButtonGroup(page);

    RadioButton7 = RadioButton("RadioButton7", "Replace text", modes, true);
    RadioButton8 = RadioButton("RadioButton8", "Replace range", modes);
    column->addLayout(Row({RadioButton7, RadioButton8}));
    QWidget* textOptions = buildMatchOptions(TextMatchOptions, "Text");
    CheckBoxEveryOccurrence = CheckBox("CheckBoxEveryOccurrence", "Every occurrence", false);
    // The options row must be a QHBoxLayout that ends in a stretch, because the cast is not
    // checked and the index counts on it. With three controls and the stretch, count() is 4, so
    // the new box goes in at 3 and stays beside the others.
    auto* textOptionsRow = static_cast<QHBoxLayout*>(textOptions->layout());
    textOptionsRow->insertWidget(textOptionsRow->count() - 1, CheckBoxEveryOccurrence);  // before the stretch
    column->addWidget(textOptions);

    RichEdit2 = TextBox("RichEdit2");
    auto* oldText = new QGridLayout;
    oldText->addWidget(LabelFor("Old text: ", RichEdit2), 0, 0, Qt::AlignTop);
    oldText->addWidget(RichEdit2, 0, 1);
    Panel9 = Panel("Panel9", oldText);
    // Has the same stretch as Panel10 and as the new text below, so whichever panel is shown
    // shares the height evenly with the new text.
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
    // Row 3 is empty and takes the spare height, which keeps the one-line boxes at the top of the
    // panel.
    range->setRowStretch(3, 1);
    Panel10 = Panel("Panel10", range);
    // An explicit hide() lasts when the page itself is shown later, and a hidden widget takes no
    // room in the layout. Panel9 stays visible to match the mode that starts out selected.
    Panel10->hide();
    column->addWidget(Panel10, 1);

    RichEdit4 = TextBox("RichEdit4");
    Label27 = Named(Label("Total lines: 0"), "Label27");
    auto* newText = new QGridLayout;
    newText->addWidget(LabelFor("New text: ", RichEdit4), 0, 0, Qt::AlignTop);
    newText->addWidget(RichEdit4, 0, 1);
    newText->addWidget(Label27, 1, 1);
    column->addLayout(newText, 1);
    return page;
}

// Two pairs of alternatives are built here: Panel1 or Panel5 for where to insert, and Panel8 or
// Edit10 for what to insert. The second of each pair starts hidden.
QWidget* TForm1::buildInsertPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setSpacing(2);
    auto* modes = new QButtonGroup(page);

    RadioButton1 = RadioButton("RadioButton1", "", modes, true);
    Label21 = Named(Label("Insert to an existing word"), "Label21");
    RadioButton2 = RadioButton("RadioButton2", "Insert to position", modes);
    auto* choice = Row({RadioButton1, Label21}, false);
    // The label is the radio button's caption, so it keeps the gap a caption would have.
    choice->setSpacing(RadioButton1->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, RadioButton1));
    // A fixed gap sets the second choice apart from the first one's caption; the stretch after it
    // keeps both on the left.
    choice->addSpacing(30);
    choice->addWidget(RadioButton2);
    choice->addStretch(1);
    column->addLayout(choice);

    Edit43 = Edit("Edit43");
    // The side needs a group of its own. In the modes group, picking "Before the word" would clear
    // the choice between word and position.
    auto* sides = new QButtonGroup(page);
    RadioButton3 = RadioButton("RadioButton3", "Before the word", sides, true);
    RadioButton4 = RadioButton("RadioButton4", "Behind the word", sides);
    auto* side = Named(new QFrame, "InsertSideGroup");
    side->setFrameShape(QFrame::StyledPanel);
    auto* sideRow = Row({RadioButton3, RadioButton4}, false);
    sideRow->setContentsMargins(4, 1, 4, 1);
    side->setLayout(sideRow);
    auto* wordRows = new QVBoxLayout;
    // Clears the margins so the nested layout does not add its own to those of the panel.
    wordRows->setContentsMargins(0, 0, 0, 0);
    wordRows->addLayout(Row({LabelFor("The existing word: ", Edit43), Edit43, side}));
    wordRows->addWidget(buildMatchOptions(InsertMatchOptions, "Insert"));
    Panel1 = Panel("Panel1", wordRows);
    column->addWidget(Panel1);

    // The first two directions count within a line and the last two within the whole file. Label25
    // starts with the unit for the first entry, so it has to follow the selection.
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
    column->addWidget(Panel5);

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
    // Panel8 has the stretch and takes the full height while it is shown. With Edit10 in its
    // place, the zero stretch at the end absorbs the rest, so the single line stays at the top
    // beside its caption.
    sharedPlace->addWidget(Panel8, 1);
    sharedPlace->addWidget(Edit10);
    sharedPlace->addStretch(0);
    auto* newText = new QGridLayout;
    newText->addWidget(LabelFor("New text: ", RichEdit3), 0, 0, Qt::AlignTop);
    newText->addLayout(sharedPlace, 0, 1);
    column->addLayout(newText, 1);
    return page;
}
