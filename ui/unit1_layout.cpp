#include "ui/Unit1.h"

#include "core/edit_task.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 606;
constexpr int kClientHeight = 475;
constexpr int kSpeedButtonWidth = 46;
constexpr int kSpeedButtonHeight = 44;

const char* const kHintLeaveNewWordEmpty = "[Leave the new word box empty if remove]";

template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QIcon ThemeIcon(const char* themeName, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(themeName), QApplication::style()->standardIcon(fallback));
}

QToolButton* SpeedButton(const char* name, const char* caption, const char* hint, const QIcon& icon)
{
    auto* button = Named(new QToolButton, name);
    button->setText(QString::fromLatin1(caption));
    button->setToolTip(QString::fromLatin1(hint));
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumSize(kSpeedButtonWidth, kSpeedButtonHeight);
    return button;
}

QToolButton* SmallButton(const char* name, const char* hint, const QIcon& icon)
{
    auto* button = Named(new QToolButton, name);
    button->setToolTip(QString::fromLatin1(hint));
    button->setIcon(icon);
    button->setAutoRaise(true);
    return button;
}

QLabel* Label(const char* text) { return new QLabel(QString::fromLatin1(text)); }

// A label that names a control: a click on it, or its mnemonic, focuses the control.
QLabel* LabelFor(const char* text, QWidget* control)
{
    QLabel* label = Label(text);
    label->setBuddy(control);
    return label;
}

QLineEdit* Edit(const char* name) { return Named(new QLineEdit, name); }

QCheckBox* CheckBox(const char* name, const char* caption, bool checked, const char* hint = nullptr)
{
    auto* box = Named(new QCheckBox(QString::fromLatin1(caption)), name);
    box->setChecked(checked);
    if (hint != nullptr)
        box->setToolTip(QString::fromLatin1(hint));
    return box;
}

QRadioButton* RadioButton(const char* name, const char* caption, QButtonGroup* group, bool checked = false)
{
    auto* button = Named(new QRadioButton(QString::fromLatin1(caption)), name);
    group->addButton(button);
    button->setChecked(checked);
    return button;
}

QComboBox* ComboBox(const char* name, std::initializer_list<const char*> items)
{
    auto* box = Named(new QComboBox, name);
    for (const char* item : items)
        box->addItem(QString::fromLatin1(item));
    box->setCurrentIndex(0);
    return box;
}

// The box's line edit carries the spinner's box name, so both names find the control.
QSpinBox* Spinner(const char* name, const char* editName, QLineEdit*& edit)
{
    auto* spinner = Named(new QSpinBox, name);
    spinner->setRange(kMinNumber, kMaxNumber);
    spinner->setValue(kMinNumber);
    spinner->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    edit = Named(spinner->findChild<QLineEdit*>(), editName);
    return spinner;
}

QPlainTextEdit* TextBox(const char* name)
{
    auto* box = Named(new QPlainTextEdit, name);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setTabChangesFocus(true);
    return box;
}

QWidget* Panel(const char* name, QLayout* layout)
{
    auto* panel = Named(new QWidget, name);
    layout->setContentsMargins(0, 0, 0, 0);
    panel->setLayout(layout);
    return panel;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, bool stretchAtEnd = true)
{
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    if (stretchAtEnd)
        row->addStretch(1);
    return row;
}

QLabel* Hint(const char* text)
{
    QLabel* label = Label(text);
    label->setEnabled(false);
    return label;
}

// Indents the controls that belong to a choice under its radio button.
QWidget* Indented(QLayout* layout)
{
    auto* holder = new QWidget;
    layout->setContentsMargins(20, 0, 0, 0);
    holder->setLayout(layout);
    return holder;
}

}  // namespace

void TForm1::buildLayout()
{
    setWindowTitle(QStringLiteral("Quenbrook"));
    // The design's 8-point size in the platform's own family.
    QFont designFont = font();
    designFont.setPointSize(8);
    setFont(designFont);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildToolbar());

    auto* separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    column->addWidget(separator);

    PageControl1 = Named(new QTabWidget, "PageControl1");
    QFont boldTabs = PageControl1->tabBar()->font();
    boldTabs.setBold(true);
    PageControl1->tabBar()->setFont(boldTabs);
    PageControl1->addTab(buildFilesPage(), QStringLiteral("Files"));

    PageControl2 = Named(new QTabWidget, "PageControl2");
    PageControl2->addTab(buildWordPage(), QStringLiteral("replace Word"));
    PageControl2->addTab(buildLinePage(), QStringLiteral("replace Line"));
    PageControl2->addTab(buildTextPage(), QStringLiteral("replace Text"));
    auto* replacePage = new QWidget;
    auto* replaceLayout = new QVBoxLayout(replacePage);
    replaceLayout->setContentsMargins(4, 4, 4, 4);
    replaceLayout->addWidget(PageControl2);
    PageControl1->addTab(replacePage, QStringLiteral("Replace/Remove"));
    PageControl1->addTab(buildInsertPage(), QStringLiteral("Insert"));
    column->addWidget(PageControl1, 1);

    setCentralWidget(central);
    buildStatusStrip();
    buildFileListMenu();
}

QWidget* TForm1::buildToolbar()
{
    SpeedButton5 = SpeedButton("SpeedButton5", "Files", "Add Files", ThemeIcon("document-open", QStyle::SP_FileIcon));
    SpeedButton6 = SpeedButton("SpeedButton6", "Folder", "Add Files of a Folder",
                               ThemeIcon("folder-open", QStyle::SP_DirOpenIcon));
    SpeedButton1 = SpeedButton("SpeedButton1", "Run", "Run now", ThemeIcon("system-run", QStyle::SP_MediaPlay));
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette red = SpeedButton1->palette();
    red.setColor(QPalette::Active, QPalette::ButtonText, Qt::red);
    red.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::red);
    SpeedButton1->setPalette(red);
    SpeedButton11 = SpeedButton("SpeedButton11", "Stop", "Stop editing",
                                ThemeIcon("process-stop", QStyle::SP_MediaStop));
    SpeedButton3 = SpeedButton("SpeedButton3", "Preview", "Preview results",
                               ThemeIcon("document-print-preview", QStyle::SP_FileDialogContentsView));
    SpeedButton14 = SpeedButton("SpeedButton14", "Delete", "Remove the selected files from list",
                                ThemeIcon("edit-delete", QStyle::SP_TrashIcon));
    SpeedButton13 = SpeedButton("SpeedButton13", " Help", "Read help ",
                                ThemeIcon("help-contents", QStyle::SP_DialogHelpButton));
    SpeedButton8 = SpeedButton("SpeedButton8", "About", "About the program",
                               ThemeIcon("help-about", QStyle::SP_MessageBoxInformation));
    SpeedButton2 = SpeedButton("SpeedButton2", "Exit", "Exit program",
                               ThemeIcon("application-exit", QStyle::SP_DialogCloseButton));
    SpeedButton9 = SpeedButton("SpeedButton9", "Log", "Open the log",
                               ThemeIcon("text-x-generic", QStyle::SP_FileDialogDetailedView));
    SpeedButton10 = SpeedButton("SpeedButton10", "Option", "Change settings",
                                ThemeIcon("preferences-system", QStyle::SP_FileDialogListView));

    SpeedButton1->setEnabled(false);
    SpeedButton11->setEnabled(false);
    SpeedButton14->setEnabled(false);
    SpeedButton9->hide();
    SpeedButton10->hide();

    auto* toolbar = Named(new QWidget, "ToolBar1");
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(1);
    for (QToolButton* button : {SpeedButton5, SpeedButton6, SpeedButton1, SpeedButton11, SpeedButton3, SpeedButton14,
                                SpeedButton13, SpeedButton8, SpeedButton2, SpeedButton9, SpeedButton10})
        row->addWidget(button);
    row->addStretch(1);
    return toolbar;
}

QWidget* TForm1::buildFilesPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(3);

    CheckBox11 = CheckBox("CheckBox11", "Cover original file ", true, "Replace old with new");
    CheckBox4 = CheckBox("CheckBox4", "Backup", true);
    CheckBox7 = CheckBox("CheckBox7", "Rename conflict", true, "Uncheck means replace same result file");
    CheckBox10 = CheckBox("CheckBox10", "Unicode", false, "Save files by Unicode");
    CheckBox6 = CheckBox("CheckBox6", "Save to subfolders", true, "Save to seperate subfolders of file");
    CheckBox7->hide();
    CheckBox6->hide();
    column->addLayout(Row({Label("Save Options:"), CheckBox11, CheckBox4, CheckBox7, CheckBox10, CheckBox6}));

    const QIcon chooseIcon = ThemeIcon("folder", QStyle::SP_DirIcon);
    const QIcon openIcon = ThemeIcon("folder-open", QStyle::SP_DirOpenIcon);
    Edit44 = Edit("Edit44");
    BitBtn1 = SmallButton("BitBtn1", "Select a folder to backup", chooseIcon);
    SpeedButton7 = SmallButton("SpeedButton7", "Open the backup folder", openIcon);
    Panel11 = Panel("Panel11", Row({LabelFor("Backup folder:", Edit44), Edit44, BitBtn1, SpeedButton7}, false));
    column->addWidget(Panel11);

    Edit1 = Edit("Edit1");
    BitBtn2 = SmallButton("BitBtn2", "Select a folder to save results", chooseIcon);
    SpeedButton4 = SmallButton("SpeedButton4", "Open the results folder", openIcon);
    Panel3 = Panel("Panel3", Row({LabelFor("Results folder:", Edit1), Edit1, BitBtn2, SpeedButton4}, false));
    Panel3->hide();
    column->addWidget(Panel3);

    ListView1 = Named(new QTableView, "ListView1");
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setShowGrid(true);
    ListView1->setWordWrap(false);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->verticalHeader()->hide();
    ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 4);
    ListView1->horizontalHeader()->setSectionsClickable(true);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(ListView1, 1);
    return page;
}

QWidget* TForm1::buildWordPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setSpacing(2);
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
    words->addWidget(Hint(kHintLeaveNewWordEmpty), 2, 2, 1, 2);
    column->addWidget(RadioButton5);
    column->addWidget(Indented(words));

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

    RadioButton10 = RadioButton("RadioButton10", "None of above:", modes);
    CheckBox5 = CheckBox("CheckBox5", " Reduce multiple spaces to one space", false);
    CheckBox9 = CheckBox("CheckBox9", "Remove leading Control Character", false);
    column->addWidget(RadioButton10);
    column->addWidget(Indented(Row({CheckBox5, CheckBox9})));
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
    position->addWidget(RichEdit5, 1, 1, 1, 5);
    position->addWidget(Label34, 2, 1, 1, 5);
    position->setColumnStretch(6, 1);
    column->addWidget(Indented(position), 1);

    RadioButton13 = RadioButton("RadioButton13", "None of above:", modes);
    CheckBox2 = CheckBox("CheckBox2", " Remove ALL empty lines", false);
    CheckBox3 = CheckBox("CheckBox3", " Reduce multiple empty lines to one empty line", false);
    column->addWidget(RadioButton13);
    column->addWidget(Indented(Row({CheckBox2, CheckBox3})));
    return page;
}

QWidget* TForm1::buildTextPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setSpacing(2);
    auto* modes = new QButtonGroup(page);

    RadioButton7 = RadioButton("RadioButton7", "Replace text", modes, true);
    RadioButton8 = RadioButton("RadioButton8", "Replace range", modes);
    column->addLayout(Row({RadioButton7, RadioButton8}));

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
    return page;
}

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
    choice->setSpacing(0);
    choice->addSpacing(30);
    choice->addWidget(RadioButton2);
    choice->addStretch(1);
    column->addLayout(choice);

    Edit43 = Edit("Edit43");
    auto* sides = new QButtonGroup(page);
    RadioButton3 = RadioButton("RadioButton3", "Before the word", sides, true);
    RadioButton4 = RadioButton("RadioButton4", "Behind the word", sides);
    auto* side = Named(new QFrame, "Panel2");
    side->setFrameShape(QFrame::StyledPanel);
    auto* sideRow = Row({RadioButton3, RadioButton4}, false);
    sideRow->setContentsMargins(4, 1, 4, 1);
    side->setLayout(sideRow);
    Panel1 = Panel("Panel1", Row({LabelFor("The existing word: ", Edit43), Edit43, side}));
    column->addWidget(Panel1);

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
    auto* newText = new QGridLayout;
    newText->addWidget(LabelFor("New text: ", RichEdit3), 0, 0, Qt::AlignTop);
    newText->addWidget(Panel8, 0, 1);
    newText->addWidget(Edit10, 1, 1, Qt::AlignTop);
    newText->setRowStretch(0, 1);
    column->addLayout(newText, 1);
    return page;
}

void TForm1::buildStatusStrip()
{
    StatusBar1 = Named(new QStatusBar, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    ProgressBar1 = Named(new QProgressBar, "ProgressBar1");
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedWidth(150);
    ProgressBar1->hide();
    StatusPanel = Named(
        Label("Click 'Files' or 'Folder' to add files, then click 'Replace' or 'Insert' ->Preview->Run"),
        "StatusPanel");
    StatusBar1->addWidget(ProgressBar1);
    StatusBar1->addWidget(StatusPanel, 1);
    setStatusBar(StatusBar1);
}

void TForm1::buildFileListMenu()
{
    PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
    const auto item = [this](const char* name, const char* caption) {
        QAction* action = PopupMenu1->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    Open1 = item("Open1", "Open");
    QFont bold = Open1->font();
    bold.setBold(true);
    Open1->setFont(bold);
    PopupMenu1->setDefaultAction(Open1);
    Folder1 = item("Folder1", "Open folder");
    OpenwithNotepad1 = item("OpenwithNotepad1", "Open with Notepad");
    PopupMenu1->addSeparator();
    Deletefromlist1 = item("Deletefromlist1", "Delete from list");
    Clear1 = item("Clear1", "Clear the list");
    PopupMenu1->addSeparator();
    Sort1 = item("Sort1", "Sort");
    SelectAll1 = item("SelectAll1", "Check All");
    UncheckAll1 = item("UncheckAll1", "Uncheck All");
    InvertSelect1 = item("InvertSelect1", "Invert Select");
}

void TForm1::fitWindowSize()
{
    // The designed size, grown only as far as the platform's font needs.
    const QSize needed = minimumSizeHint();
    setFixedSize(std::max(kClientWidth, needed.width()), std::max(kClientHeight, needed.height()));
}
