#include "ui/Unit1.h"

#include "ui/file_list_view.h"
#include "ui/form_widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

constexpr int kClientWidth = 606;
constexpr int kClientHeight = 475;
constexpr int kToolButtonPadding = 14;  // beside the widest caption, inside the button's frame

}  // namespace

using namespace form;

void TForm1::buildLayout()
{
    setWindowTitle(QStringLiteral("Quenbrook"));
    // The design's 8-point size in the platform's own family.
    QFont designFont = font();
    designFont.setPointSize(8);
    setFont(designFont);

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
    PageControl1->addTab(buildFilesPage(), QStringLiteral("Fi&les"));

    PageControl2 = Named(new QTabWidget, "PageControl2");
    PageControl2->addTab(buildWordPage(), QStringLiteral("replace &Word"));
    PageControl2->addTab(buildLinePage(), QStringLiteral("replace L&ine"));
    PageControl2->addTab(buildTextPage(), QStringLiteral("replace &Text"));
    auto* replacePage = new QWidget;
    auto* replaceLayout = new QVBoxLayout(replacePage);
    replaceLayout->setContentsMargins(4, 4, 4, 4);
    replaceLayout->addWidget(PageControl2);
    PageControl1->addTab(replacePage, QStringLiteral("Replace/Re&move"));
    PageControl1->addTab(buildInsertPage(), QStringLiteral("I&nsert"));
    column->addWidget(PageControl1, 1);

    setCentralWidget(central);
    buildStatusStrip();
    buildFileListMenu();
}

QWidget* TForm1::buildToolbar()
{
    SpeedButton5 = SpeedButton("SpeedButton5", "&Files", "Add Files", ThemeIcon("document-open", QStyle::SP_FileIcon));
    SpeedButton6 = SpeedButton("SpeedButton6", "F&older", "Add Files of a Folder",
                               ThemeIcon("folder-open", QStyle::SP_DirOpenIcon));
    SpeedButton1 = SpeedButton("SpeedButton1", "&Run", "Run now", ThemeIcon("system-run", QStyle::SP_MediaPlay));
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette red = SpeedButton1->palette();
    red.setColor(QPalette::Active, QPalette::ButtonText, Qt::red);
    red.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::red);
    SpeedButton1->setPalette(red);
    SpeedButton11 = SpeedButton("SpeedButton11", "&Stop", "Stop editing",
                                ThemeIcon("process-stop", QStyle::SP_MediaStop));
    SpeedButton3 = SpeedButton("SpeedButton3", "&Preview", "Preview results",
                               ThemeIcon("document-print-preview", QStyle::SP_FileDialogContentsView));
    SpeedButton14 = SpeedButton("SpeedButton14", "&Delete", "Remove the selected files from list",
                                ThemeIcon("edit-delete", QStyle::SP_TrashIcon));
    SpeedButton13 = SpeedButton("SpeedButton13", " &Help", "Read help ",
                                ThemeIcon("help-contents", QStyle::SP_DialogHelpButton));
    SpeedButton8 = SpeedButton("SpeedButton8", "&About", "About the program",
                               ThemeIcon("help-about", QStyle::SP_MessageBoxInformation));
    SpeedButton2 = SpeedButton("SpeedButton2", "E&xit", "Exit program",
                               ThemeIcon("application-exit", QStyle::SP_DialogCloseButton));
    SpeedButton9 = SpeedButton("SpeedButton9", "&Log", "Open the log",
                               ThemeIcon("text-x-generic", QStyle::SP_FileDialogDetailedView));
    SpeedButton10 = SpeedButton("SpeedButton10", "Op&tion", "Change settings",
                                ThemeIcon("preferences-system", QStyle::SP_FileDialogListView));
    // One size for all, wide enough for every caption the Run button takes, so no button moves.
    const std::array<QToolButton*, 11> buttons{SpeedButton5,  SpeedButton6,  SpeedButton1, SpeedButton11,
                                               SpeedButton3,  SpeedButton14, SpeedButton13, SpeedButton8,
                                               SpeedButton2,  SpeedButton9,  SpeedButton10};
    int captionWidth = 0;
    const auto widen = [&captionWidth](const QToolButton* button, QString caption) {
        captionWidth = std::max(captionWidth, button->fontMetrics().horizontalAdvance(caption.remove(u'&')));
    };
    for (QToolButton* button : buttons)
        widen(button, button->text());
    for (const char* caption : {"&Replace", "&Insert"})
        widen(SpeedButton1, QString::fromLatin1(caption));
    QSize size(captionWidth + kToolButtonPadding, 0);
    for (QToolButton* button : buttons)
        size = size.expandedTo(QSize(0, button->sizeHint().height()));
    size = size.expandedTo(SpeedButton5->minimumSize());
    for (QToolButton* button : buttons)
        button->setFixedSize(size);

    SpeedButton1->setEnabled(false);
    SpeedButton11->setEnabled(false);
    SpeedButton14->setEnabled(false);
    SpeedButton9->hide();
    SpeedButton10->hide();

    auto* toolbar = Named(new QWidget, "ToolBar1");
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(1);
    for (QToolButton* button : buttons)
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

    CheckBox11 = CheckBox("CheckBox11", "&Cover original file ", true, "Replace old with new");
    CheckBox4 = CheckBox("CheckBox4", "&Backup", true);
    CheckBox7 = CheckBox("CheckBox7", "Rename conflic&t", true, "Uncheck means replace same result file");
    CheckBox10 = CheckBox("CheckBox10", "&Unicode", false, "Save files by Unicode");
    CheckBox6 = CheckBox("CheckBox6", "Sav&e to subfolders", true, "Save to seperate subfolders of file");
    CheckBoxKeepFormat = CheckBox("CheckBoxKeepFormat", "Keep format", true,
                                  "Write each file in the encoding, byte-order mark and line breaks it was read with");
    CheckBox10->setChecked(false);
    CheckBox10->setEnabled(false);
    CheckBox7->hide();
    CheckBox6->hide();
    ComboBoxEncoding = ComboBox("ComboBoxEncoding", {"Automatic", "UTF-8"});
    for (const std::string_view name : kNamedEncodings)
        ComboBoxEncoding->addItem(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
    ComboBoxEncoding->setToolTip("What a file without a byte-order mark is read and written in");
    column->addLayout(Row({Label("Save Options:"), CheckBox11, CheckBox4, CheckBox7, CheckBoxKeepFormat, CheckBox10, CheckBox6,
                           LabelFor("Files without a mark are:", ComboBoxEncoding), ComboBoxEncoding}));

    const QIcon chooseIcon = ChooseFolderIcon();
    const QIcon openIcon = OpenFolderIcon();
    Edit44 = Edit("Edit44");
    BitBtn1 = SmallButton("BitBtn1", "Select a folder to backup", chooseIcon);
    SpeedButton7 = SmallButton("SpeedButton7", "Open the backup folder", openIcon);
    Panel11 = Panel("Panel11", Row({LabelFor("Bac&kup folder:", Edit44), Edit44, BitBtn1, SpeedButton7}, false));
    column->addWidget(Panel11);

    Edit1 = Edit("Edit1");
    BitBtn2 = SmallButton("BitBtn2", "Select a folder to save results", chooseIcon);
    SpeedButton4 = SmallButton("SpeedButton4", "Open the results folder", openIcon);
    Panel3 = Panel("Panel3", Row({LabelFor("&Results folder:", Edit1), Edit1, BitBtn2, SpeedButton4}, false));
    Panel3->hide();
    column->addWidget(Panel3);

    ListView1 = Named(new FileListView, "ListView1");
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
    column->addWidget(ListView1, 1);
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
    Open1 = item("Open1", "&Open");
    QFont bold = Open1->font();
    bold.setBold(true);
    Open1->setFont(bold);
    PopupMenu1->setDefaultAction(Open1);
    Folder1 = item("Folder1", "Open &folder");
    OpenwithNotepad1 = item("OpenwithNotepad1", services_.shell.textEditorIsNotepad() ? "Open with &Notepad"
                                                                                      : "Open with &Text Editor");
    PopupMenu1->addSeparator();
    // The list's own Delete key does this; the menu only names the key.
    Deletefromlist1 = item("Deletefromlist1", "&Delete from list\tDel");
    Clear1 = item("Clear1", "&Clear the list");
    PopupMenu1->addSeparator();
    Sort1 = item("Sort1", "&Sort");
    SelectAll1 = item("SelectAll1", "C&heck All");
    UncheckAll1 = item("UncheckAll1", "&Uncheck All");
    InvertSelect1 = item("InvertSelect1", "&Invert Select");
}

void TForm1::fitWindowSize()
{
    // The classic size is the least the window may have and the size it first shows at,
    // grown only as far as the platform's font needs.
    const QSize needed = minimumSizeHint();
    const QSize classic(std::max(kClientWidth, needed.width()), std::max(kClientHeight, needed.height()));
    setMinimumSize(classic);
    resize(classic);
}
