#include "ui/Unit1.h"

#include "ui/fallback_shell.h"
#include "ui/file_list_model.h"
#include "ui/file_list_view.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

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
      frontEnd_(runParts_, services_, runJob_),
      runJob_(services_.files, services_.shortDate, fileList_, frontEnd_,
              RunJobEnds{[this] { showReportReady(); },
                         [this](const RunOutcome& outcome, std::vector<ReviewedFile> changed) {
                             showReview(outcome, std::move(changed));
                         },
                         [this](const std::string& failure) { jobEnded(failure); },
                         [this](const std::vector<std::size_t>& rows) { frontEnd_.rowsNotReached(rows); }})
{
    setObjectName(QStringLiteral("Form1"));
    buildLayout();
    buildEditMenu();
    listModel_ = new FileListModel(fileList_, services_.icons, services_.iconImage, this);
    ListView1->setModel(listModel_);
    ListView1->setStatusTexts(FileListModel::statusColumnTexts());
    connectHandlers();
    buildShortcuts();
    buildReviewCommands();
    buildFindCommand();
    connectCheckMarks();
    fitWindowSize();
    restoreWindowPlacement();
    createDialogs();
    fillRunParts();
    startStartupTimer();
    connectSessionEnd();
}

TForm1::~TForm1()
{
    closeFindNow();
    endDriverJobNow();
    runJob_.deletePreviewFiles();
}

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
}

void TForm1::fillRunParts()
{
    runParts_ = RunWindowParts{StatusPanel,   ProgressBar1, PageControl1, PageControl2,
                               SpeedButton1,  SpeedButton11, saveOptions, &fileList_,
                               listModel_,    [this] { showFilesPageQuietly(); },
                               [this](bool running) { showRunning(running); }};
}

// The progress bar shows a run from its first event to its summary; the thread lives a little longer on both sides.
bool TForm1::RunInProgress() const { return runJob_.isRun() || !ProgressBar1->isHidden(); }
