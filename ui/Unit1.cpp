#include "ui/Unit1.h"

#include "ui/fallback_shell.h"
#include "ui/file_list_model.h"
#include "ui/file_list_view.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kFilesPage = 0;
constexpr int kReplacePage = 1;
constexpr int kInsertPage = 2;

const char* const kStopQuestion = "Do you want to stop editing?";
const char* const kStopTitle = "Stop Confirmation";

// The same services with the window's own shell in place of the system's.
WindowServices WithShell(WindowServices services, Shell& shell)
{
    return WindowServices{services.files,    services.dialogs, shell,
                          services.settings, services.icons,   services.folders,
                          services.events,   std::move(services.shortDate),
                          std::move(services.iconImage), std::move(services.dataLocation)};
}

}  // namespace

TForm1::TForm1(WindowServices services, QWidget* parent)
    : QMainWindow(parent),
      fallbackShell_(std::make_unique<FallbackShell>(services.shell, services.files, this)),
      services_(WithShell(std::move(services), *fallbackShell_)),
      frontEnd_(*this, services_),
      toWindow_(reportSink_),
      driver_(services_.files, toWindow_, services_.shortDate)
{
    driver_.setJobs(std::max(1u, std::thread::hardware_concurrency()));
    setObjectName(QStringLiteral("Form1"));
    buildLayout();
    buildEditMenu();
    listModel_ = new FileListModel(fileList_, services_.icons, services_.iconImage, this);
    ListView1->setModel(listModel_);
    ListView1->setStatusTexts(FileListModel::statusColumnTexts());
    connectHandlers();
    buildShortcuts();
    buildReviewCommands();
    fitWindowSize();
    restoreWindowPlacement();
    restoreResultsFolder();
    restoreSaveForm();
    restoreMatchOptions();
    createDialogs();
    startStartupTimer();
}

TForm1::~TForm1() { endDriverJobNow(); }

void TForm1::connectHandlers()
{
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] { PageControl2Change(); });

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton11, &QToolButton::clicked, this, [this] { SpeedButton11Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });

    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(SpeedButton14, &QToolButton::clicked, this, [this] { SpeedButton14Click(); });
    connect(Deletefromlist1, &QAction::triggered, this, [this] { SpeedButton14Click(); });
    connect(Clear1, &QAction::triggered, this, [this] { Clear1Click(); });
    connect(Open1, &QAction::triggered, this, [this] { Open1Click(); });
    connect(Folder1, &QAction::triggered, this, [this] { Folder1Click(); });
    connect(OpenwithNotepad1, &QAction::triggered, this, [this] { OpenwithNotepad1Click(); });
    connect(Sort1, &QAction::triggered, this, [this] { Sort1Click(); });
    connect(SelectAll1, &QAction::triggered, this, [this] { SelectAll1Click(); });
    connect(UncheckAll1, &QAction::triggered, this, [this] { UncheckAll1Click(); });
    connect(InvertSelect1, &QAction::triggered, this, [this] { InvertSelect1Click(); });

    connect(ListView1, &QTableView::doubleClicked, this, [this] { Open1Click(); });
    connect(ListView1, &FileListView::deleteKeyPressed, this, [this] { SpeedButton14Click(); });
    connect(ListView1, &FileListView::pathsDropped, this, [this](const QStringList& dropped) {
        std::vector<std::string> paths;
        for (const QString& path : dropped)
            paths.push_back(path.toStdString());
        ListView1DragDrop(paths);
    });
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1Popup();
        PopupMenu1->popup(ListView1->viewport()->mapToGlobal(at));
    });
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListView1ColumnClick(column); });
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                copySelectionToRows(selected, deselected);
                if (!copyingSelection_)
                    ListView1SelectItem();
            });
    ListView1->viewport()->installEventFilter(this);

    connectDialogCommands();
    connectSaveOptions();
    connectTaskPageRules();
}

// The progress bar shows a run from its first event to its summary; the thread lives a little longer on both sides.
bool TForm1::RunInProgress() const { return (driverBusy() && jobIsRun_) || !ProgressBar1->isHidden(); }

void TForm1::setRunButtonCaption(const char* caption)
{
    // Each caption's first letter is its mnemonic: Alt+R runs, replaces; Alt+I inserts.
    SpeedButton1->setText(QLatin1Char('&') + QString::fromLatin1(caption));
}

void TForm1::showFilesPageQuietly()
{
    const QSignalBlocker quiet(PageControl1);
    PageControl1->setCurrentIndex(kFilesPage);
}

void TForm1::PageControl1Change()
{
    const int page = PageControl1->currentIndex();
    if (page == kFilesPage) {
        SpeedButton1->setEnabled(false);
        setRunButtonCaption("Run");
        if (listModel_->firstSelectedRow())
            SpeedButton14->setEnabled(true);
    } else if (!RunInProgress()) {
        SpeedButton1->setEnabled(true);
        setRunButtonCaption(page == kReplacePage ? "Replace" : "Insert");
        SpeedButton14->setEnabled(false);
    }
    if (!RunInProgress() && page >= kFilesPage && page <= kInsertPage)
        TaskKind = static_cast<::TaskKind>(page);
}

void TForm1::PageControl2Change()
{
    if (!RunInProgress())
        ReplaceKind = static_cast<::ReplaceKind>(PageControl2->currentIndex());
}

void TForm1::SpeedButton1Click()
{
    if (driverBusy())
        return;
    runTask(false);
}

void TForm1::SpeedButton3Click() { runTask(true); }

void TForm1::SpeedButton11Click() { askToStopRun(); }

void TForm1::SpeedButton2Click()
{
    if (!RunInProgress()) {
        close();
        return;
    }
    askToStopRun();
}

void TForm1::askToStopRun()
{
    // Nothing is written while the question waits: Yes ends the run where it was pressed, and
    // No lets it go on as if it had not been asked. The stop comes before the hold goes.
    const RunHold::Guard held = driver_.hold();
    if (services_.dialogs.askYesNo(kStopTitle, kStopQuestion, MessageIcon::Question))
        driver_.requestStop();
}
