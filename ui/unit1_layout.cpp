#include "ui/Unit1.h"

#include "ui/box_edit_menu.h"
#include "ui/file_list_view.h"
#include "ui/form_widgets.h"
#include "ui/pages/insert_page.h"
#include "ui/pages/line_page.h"
#include "ui/pages/save_options.h"
#include "ui/pages/text_page.h"
#include "ui/pages/word_page.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

constexpr int kClientWidth = 606;
constexpr int kClientHeight = 475;
constexpr int kToolButtonPadding = 14;  // beside the widest caption, inside the button's frame

// Gives every button one size, wide enough for each caption and for the other captions the
// given button takes, so that no button moves when that one's caption changes.
template <std::size_t N>
void FitToOneSize(const std::array<QToolButton*, N>& buttons, const QToolButton* relabelled,
                  std::initializer_list<const char*> otherCaptions)
{
    int captionWidth = 0;
    const auto widen = [&captionWidth](const QToolButton* button, QString caption) {
        captionWidth = std::max(captionWidth, button->fontMetrics().horizontalAdvance(caption.remove(u'&')));
    };
    for (QToolButton* button : buttons)
        widen(button, button->text());
    for (const char* caption : otherCaptions)
        widen(relabelled, QString::fromLatin1(caption));
    QSize size(captionWidth + kToolButtonPadding, 0);
    for (QToolButton* button : buttons)
        size = size.expandedTo(QSize(0, button->sizeHint().height()));
    size = size.expandedTo(buttons.front()->minimumSize());
    for (QToolButton* button : buttons)
        button->setFixedSize(size);
}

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
    wordPage = new WordPage(services_.settings, services_.dialogs);
    linePage = new LinePage(services_.settings, services_.dialogs);
    textPage = new TextPage(services_.settings, services_.dialogs);
    insertPage = new InsertPage(services_.settings, services_.dialogs);
    PageControl2->addTab(wordPage, QStringLiteral("replace &Word"));
    PageControl2->addTab(linePage, QStringLiteral("replace L&ine"));
    PageControl2->addTab(textPage, QStringLiteral("replace &Text"));
    auto* replacePage = new QWidget;
    auto* replaceLayout = new QVBoxLayout(replacePage);
    replaceLayout->setContentsMargins(4, 4, 4, 4);
    replaceLayout->addWidget(PageControl2);
    PageControl1->addTab(replacePage, QStringLiteral("Replace/Re&move"));
    PageControl1->addTab(insertPage, QStringLiteral("I&nsert"));
    auto* work = new QHBoxLayout;
    work->setSpacing(0);
    work->addWidget(PageControl1, 1);
    work->addWidget(buildRecipePanel());
    column->addLayout(work, 1);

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
    FitToOneSize(buttons, SpeedButton1, {"&Replace", "&Insert"});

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

    saveOptions = new SaveOptions(services_, [this] { return RunInProgress(); });
    column->addWidget(saveOptions);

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
    // No arrow until the list is sorted (column -1).
    ListView1->horizontalHeader()->setSortIndicatorShown(true);
    ListView1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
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
    CheckedCountPanel = Named(Label(""), "CheckedCountPanel");
    ReplacementsPanel = Named(Label(""), "ReplacementsPanel");
    StatusBar1->addPermanentWidget(ReplacementsPanel);
    StatusBar1->addPermanentWidget(CheckedCountPanel);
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

void TForm1::buildEditMenu()
{
    PopupMenu2 =
        new BoxEditMenu({textPage->RichEdit2, insertPage->RichEdit3, textPage->RichEdit4, linePage->RichEdit5}, this);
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
