#include "ui/find_window.h"

#include "ui/find_results_model.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <unordered_set>

namespace {

// Often enough to look live, seldom enough that a flood of matches costs the window little.
constexpr int kRefreshMs = 100;

int ProgressValue(std::size_t value) { return static_cast<int>(std::min<std::size_t>(value, INT_MAX)); }

QString Plural(std::size_t count, const char* one, const char* many)
{
    return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(count == 1 ? one : many);
}

QTableView* ResultTable(const char* name)
{
    auto* table = new QTableView;
    table->setObjectName(QString::fromLatin1(name));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->setShowGrid(false);
    table->verticalHeader()->hide();
    // Rows of one height let the view place a million of them without measuring any.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    // Paths of one tree differ at their ends.
    table->setTextElideMode(Qt::ElideMiddle);
    return table;
}

}  // namespace

FindWindow::FindWindow(FileSystem& files, Narrow onNarrow, QWidget* parent, std::size_t mostKept)
    : QDialog(parent), job_(files, mostKept), narrow_(std::move(onNarrow))
{
    setObjectName(QStringLiteral("FindWindow"));
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);
    resize(1000, 600);
    buildTables();

    SummaryLabel = new QLabel;
    SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
    NotListedLabel = new QLabel;
    NotListedLabel->setObjectName(QStringLiteral("NotListedLabel"));
    NotListedLabel->hide();
    Progress = new QProgressBar;
    Progress->setObjectName(QStringLiteral("Progress"));
    StopButton = new QPushButton(QStringLiteral("&Stop"));
    StopButton->setObjectName(QStringLiteral("StopButton"));
    KeepWithButton = new QPushButton(QStringLiteral("Keep only files &with matches"));
    KeepWithButton->setObjectName(QStringLiteral("KeepWithButton"));
    KeepWithButton->setToolTip(QStringLiteral("Remove the searched files without matches from the file list"));
    KeepWithoutButton = new QPushButton(QStringLiteral("Keep only files with&out matches"));
    KeepWithoutButton->setObjectName(QStringLiteral("KeepWithoutButton"));
    KeepWithoutButton->setToolTip(QStringLiteral("Remove the searched files with matches from the file list"));
    CloseButton = new QPushButton(QStringLiteral("&Close"));
    CloseButton->setObjectName(QStringLiteral("CloseButton"));

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(FileTable);
    splitter->addWidget(MatchTable);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({300, 700});
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(SummaryLabel, 1);
    progressRow->addWidget(Progress);
    progressRow->addWidget(StopButton);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(KeepWithButton);
    buttons->addWidget(KeepWithoutButton);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    auto* column = new QVBoxLayout(this);
    column->addLayout(progressRow);
    column->addWidget(NotListedLabel);
    column->addWidget(splitter, 1);
    column->addLayout(buttons);

    refreshTimer_ = new QTimer(this);
    refreshTimer_->setInterval(kRefreshMs);
    connect(refreshTimer_, &QTimer::timeout, this, [this] { refresh(); });
    connect(StopButton, &QPushButton::clicked, this, [this] { job_.requestStop(); StopButton->setEnabled(false); });
    connect(KeepWithButton, &QPushButton::clicked, this, [this] { narrow(KeepFiles::WithMatches); });
    connect(KeepWithoutButton, &QPushButton::clicked, this, [this] { narrow(KeepFiles::WithoutMatches); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    showNarrowCommands();
}

FindWindow::~FindWindow() { job_.endNow(); }

void FindWindow::buildTables()
{
    FileTable = ResultTable("FileTable");
    filesModel_ = new FoundFilesModel(job_, this);
    FileTable->setModel(filesModel_);
    FileTable->horizontalHeader()->setStretchLastSection(false);
    FileTable->horizontalHeader()->setSectionResizeMode(FoundFilesModel::FileField, QHeaderView::Stretch);
    FileTable->setColumnWidth(FoundFilesModel::MatchesField, 70);

    MatchTable = ResultTable("MatchTable");
    matchesModel_ = new FoundMatchesModel(job_, this);
    MatchTable->setModel(matchesModel_);
    MatchTable->setItemDelegateForColumn(FoundMatchesModel::TextField, new MarkedMatchDelegate(MatchTable));
    MatchTable->setColumnWidth(FoundMatchesModel::FileField, 200);
    MatchTable->setColumnWidth(FoundMatchesModel::LineField, 60);
    MatchTable->setColumnWidth(FoundMatchesModel::ColumnField, 60);
    MatchTable->setFont(QFont(QStringLiteral("monospace")));

    const auto openRow = [this](const QModelIndex& index) {
        if (onOpen && index.isValid())
            onOpen(index.siblingAtColumn(0).data().toString().toStdString());
    };
    connect(FileTable, &QTableView::doubleClicked, this, openRow);
    connect(MatchTable, &QTableView::doubleClicked, this, openRow);
    // A file chosen on the left shows its first listed match on the right.
    connect(FileTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid())
                    return;
                const int row = matchesModel_->firstRowOfFile(filesModel_->fileAt(current.row()));
                if (row >= 0)
                    MatchTable->scrollTo(matchesModel_->index(row, 0), QAbstractItemView::PositionAtTop);
            });
}

void FindWindow::start(FileList rows, const EditTask& task)
{
    if (job_.busy() || outcome_)
        return;
    job_.start(std::move(rows), task, [this](const FindOutcome& outcome) { findOver(outcome); });
    Progress->setRange(0, ProgressValue(job_.checkedRows()));
    Progress->setValue(0);
    refreshTimer_->start();
    refresh();
    showNarrowCommands();
}

void FindWindow::refresh()
{
    const FindCounts counts = job_.counts();
    filesModel_->grow(counts.files);
    matchesModel_->grow(counts.kept);
    Progress->setValue(ProgressValue(counts.taken));
    showSummary();
    if (counts.notKept > 0) {
        NotListedLabel->setText(QStringLiteral("\u2026 %1 more %2 counted, not listed: the first %3 are listed")
                                    .arg(counts.notKept)
                                    .arg(QString::fromLatin1(counts.notKept == 1 ? "match" : "matches"))
                                    .arg(counts.kept));
        NotListedLabel->show();
    }
}

void FindWindow::showSummary()
{
    const FoundFilesModel::Totals& totals = filesModel_->totals();
    const std::size_t checked = job_.checkedRows();
    QString text = Plural(totals.matches, "match", "matches") + QStringLiteral(" in ") +
                   Plural(totals.withMatches, "file", "files");
    if (!outcome_)
        text = QStringLiteral("Searching: %1 of %2 files searched, ").arg(job_.counts().taken).arg(checked) + text;
    else if (outcome_->stopped)
        text = QStringLiteral("Stopped after %1 of %2 files: ").arg(totals.told).arg(checked) + text;
    else
        text += QStringLiteral(" of %1 searched").arg(Plural(checked, "file", "files"));
    if (totals.failed > 0)
        text += QStringLiteral("; %1 not searched").arg(Plural(totals.failed, "file", "files"));
    if (totals.skipped > 0)
        text += QStringLiteral("; %1 skipped").arg(Plural(totals.skipped, "binary file", "binary files"));
    if (outcome_ && outcome_->stopped && totals.told < checked)
        text += QStringLiteral(". Narrowing the list leaves the %1 not searched in it")
                    .arg(Plural(checked - totals.told, "file", "files"));
    if (outcome_ && !outcome_->refusals.empty())
        text += QStringLiteral(". The find ended: ") + QString::fromStdString(outcome_->refusals.front());
    if (narrowed_)
        text += keptKind_ == KeepFiles::WithMatches ? QStringLiteral(". The list now keeps the files with matches")
                                                    : QStringLiteral(". The list now keeps the files without matches");
    SummaryLabel->setText(text);
}

void FindWindow::findOver(const FindOutcome& outcome)
{
    outcome_ = outcome;
    refreshTimer_->stop();
    refresh();
    StopButton->setEnabled(false);
    Progress->hide();
    showNarrowCommands();
    emit findEnded();
}

bool FindWindow::canNarrow() const
{
    return outcome_ && outcome_->refusals.empty() && !running_ && !narrowed_ && narrow_;
}

void FindWindow::showNarrowCommands()
{
    KeepWithButton->setEnabled(canNarrow());
    KeepWithoutButton->setEnabled(canNarrow());
}

void FindWindow::setRunning(bool running)
{
    running_ = running;
    showNarrowCommands();
}

void FindWindow::narrow(KeepFiles keep)
{
    if (!canNarrow())
        return;
    std::vector<std::string> others;
    job_.read([&](const KeptMatches& kept, const std::string&) {
        const std::vector<std::size_t> rows = kept.rowsWithMatches(keep == KeepFiles::WithMatches);
        const std::unordered_set<std::size_t> keptRows(rows.begin(), rows.end());
        // A file not searched (unchecked, not reached, binary or unreadable) stays, whichever is kept.
        for (const SearchedFile& file : kept.files())
            if (file.found.kind == FileFound::Kind::Searched && !keptRows.count(file.row))
                others.push_back(file.path);
    });
    narrowed_ = true;
    keptKind_ = keep;
    showNarrowCommands();
    showSummary();
    narrow_(keep, others);
}

void FindWindow::endFindNow()
{
    if (!job_.busy())
        return;
    job_.endNow();
    refreshTimer_->stop();
    emit findEnded();
}

void FindWindow::closeEvent(QCloseEvent* event)
{
    endFindNow();
    QDialog::closeEvent(event);
}

// Esc hides a dialog without closing it.
void FindWindow::done(int result)
{
    endFindNow();
    QDialog::done(result);
}
