#include "ui/review_window.h"

#include "run/stretch_replacements.h"
#include "ui/review_diff_model.h"
#include "ui/review_diff_text.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPathColumn = 0;
constexpr int kReplacementsColumn = 1;
constexpr int kChangesColumn = 2;
constexpr int kCheckWidth = 26;
constexpr int kTextPadding = 24;  // the delegate's margins and a little room after the widest line

}  // namespace

bool ReviewWindow::Choice::any() const { return std::find(accepted.begin(), accepted.end(), true) != accepted.end(); }
bool ReviewWindow::Choice::all() const { return std::find(accepted.begin(), accepted.end(), false) == accepted.end(); }
std::size_t ReviewWindow::Choice::acceptedReplacements() const
{
    std::size_t sum = 0;
    for (std::size_t i = 0; i < accepted.size() && i < replacements.size(); ++i)
        sum += accepted[i] ? replacements[i] : 0;
    return sum;
}

ReviewWindow::ReviewWindow(std::vector<ReviewedFile> files, Apply apply, QWidget* parent)
    : QDialog(parent), files_(std::move(files)), apply_(std::move(apply))
{
    setObjectName(QStringLiteral("ReviewWindow"));
    setWindowTitle(QStringLiteral("Review"));
    resize(1000, 640);
    for (const ReviewedFile& file : files_) {
        const ChangeStretches stretches = ReviewStretches(file.before.view(), file.after, file.encoding);
        Choice choice{std::vector<bool>(std::max<std::size_t>(stretches.blocks.size(), 1), true), {}};
        for (const StretchReplacements& stretch : ReplacementsPerStretch(stretches.blocks, file.places, 0))
            choice.replacements.push_back(stretch.total);
        choices_.push_back(std::move(choice));
    }
    buildFileTree();
    diffModel_ = new DiffModel(this);
    diffModel_->onAcceptedChanged = [this] { changesChecked(); };
    DiffView = makeDiffView();
    DiffView->setObjectName(QStringLiteral("DiffView"));
    RightDiffView = makeDiffView();
    RightDiffView->setObjectName(QStringLiteral("RightDiffView"));
    RightDiffView->setSelectionModel(DiffView->selectionModel());
    RightDiffView->hide();
    // The two sides scroll down together, and across each on its own.
    connect(DiffView->verticalScrollBar(), &QScrollBar::valueChanged, RightDiffView->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(RightDiffView->verticalScrollBar(), &QScrollBar::valueChanged, DiffView->verticalScrollBar(),
            &QScrollBar::setValue);
    buildLayout();
    connect(FileTree, &QTreeWidget::currentItemChanged, this, [this] { showSelectedFile(); });
    connect(SideBySideBox, &QCheckBox::toggled, this, [this] { showSelectedFile(); });
    connect(FileTree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { fileBoxChanged(item, column); });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyButtonClick(); });
    if (FileTree->topLevelItemCount() > 0)
        FileTree->setCurrentItem(FileTree->topLevelItem(0));
    showCheckedCount();
}

ReviewWindow::~ReviewWindow() = default;

void ReviewWindow::buildFileTree()
{
    FileTree = new QTreeWidget;
    FileTree->setObjectName(QStringLiteral("FileTree"));
    FileTree->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Replacements"), QStringLiteral("Changes")});
    FileTree->headerItem()->setToolTip(kReplacementsColumn,
                                       QStringLiteral("The matches the edit replaces in the file"));
    FileTree->headerItem()->setToolTip(
        kChangesColumn, QStringLiteral("The stretches of lines that change, each with a box of its own"));
    FileTree->setRootIsDecorated(false);
    FileTree->header()->setSectionResizeMode(kPathColumn, QHeaderView::Stretch);
    FileTree->header()->setSectionResizeMode(kReplacementsColumn, QHeaderView::ResizeToContents);
    FileTree->header()->setSectionResizeMode(kChangesColumn, QHeaderView::ResizeToContents);
    FileTree->header()->setStretchLastSection(false);
    FileTree->setTextElideMode(Qt::ElideLeft);  // the file's name stays in sight
    for (std::size_t row = 0; row < files_.size(); ++row) {
        const ReviewedFile& file = files_[row];
        auto* item = new QTreeWidgetItem(FileTree);
        item->setText(kPathColumn, QString::fromStdString(file.path));
        item->setToolTip(kPathColumn, QString::fromStdString(file.path));
        item->setText(kReplacementsColumn, QString::number(file.replacements));
        item->setText(kChangesColumn, QString::number(choices_[row].accepted.size()));
        item->setTextAlignment(kReplacementsColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(kChangesColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(kPathColumn, Qt::Checked);
    }
}

void ReviewWindow::buildLayout()
{
    SideBySideBox = new QCheckBox(QStringLiteral("&Side by side"));
    SideBySideBox->setObjectName(QStringLiteral("SideBySideBox"));
    SummaryLabel = new QLabel;
    SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
    ApplyButton = new QPushButton(QStringLiteral("&Apply checked"));
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    ApplyButton->setToolTip(
        QStringLiteral("Write the checked changes of the checked files; a file changed since this review is refused"));
    auto* closeButton = new QPushButton(QStringLiteral("&Close"));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    auto* diffs = new QSplitter(Qt::Horizontal);
    diffs->addWidget(DiffView);
    diffs->addWidget(RightDiffView);
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(FileTree);
    splitter->addWidget(diffs);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({320, 680});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SummaryLabel, 1);
    buttons->addWidget(SideBySideBox);
    buttons->addWidget(ApplyButton);
    buttons->addWidget(closeButton);
    auto* column = new QVBoxLayout(this);
    column->addWidget(splitter, 1);
    column->addLayout(buttons);

}

QTableView* ReviewWindow::makeDiffView()
{
    auto* view = new QTableView;
    view->setModel(diffModel_);
    view->setItemDelegate(new MarkedTextDelegate(view));
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideNone);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->horizontalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setStretchLastSection(false);
    view->verticalHeader()->hide();
    // Every row one line high: the view places rows without measuring them.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(QFontMetrics(view->font()).height() + 2);
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
    return view;
}

bool ReviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Space takes or leaves the change of the current row.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        (watched == DiffView || watched == RightDiffView)) {
        const QModelIndex box = diffModel_->changeBoxOf(static_cast<QTableView*>(watched)->currentIndex().row());
        if (box.isValid())
            diffModel_->setData(box, box.data(Qt::CheckStateRole).toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked,
                                Qt::CheckStateRole);
        return box.isValid();
    }
    if (event->type() == QEvent::Resize && (watched == DiffView->viewport() || watched == RightDiffView->viewport()))
        layOutColumns();
    return QDialog::eventFilter(watched, event);
}

// Each text column is as wide as its widest line, or the rest of its view when that is wider.
void ReviewWindow::layOutColumns()
{
    const bool sideBySide = diffModel_->sideBySide();
    const QFontMetrics metrics(DiffView->font());
    const QString digits(std::max<qsizetype>(3, QString::number(diffModel_->largestLine()).size()), QLatin1Char('0'));
    const int numberWidth = metrics.horizontalAdvance(digits) + 12;
    const auto textWidth = [&](int column, int room) {
        return std::max(room, metrics.horizontalAdvance(diffModel_->widestText(column)) + kTextPadding);
    };
    const int columns = diffModel_->columnCount({});
    for (int column = 0; column < columns; ++column) {
        const bool left = !sideBySide || column <= DiffModel::LeftTextColumn;
        DiffView->setColumnHidden(column, !left);
        RightDiffView->setColumnHidden(column, left);
    }
    DiffView->setColumnWidth(DiffModel::CheckColumn, kCheckWidth);
    DiffView->setColumnWidth(DiffModel::OldLineColumn, numberWidth);
    if (sideBySide) {
        DiffView->setColumnWidth(
            DiffModel::LeftTextColumn,
            textWidth(DiffModel::LeftTextColumn, DiffView->viewport()->width() - kCheckWidth - numberWidth));
        RightDiffView->setColumnWidth(DiffModel::RightLineColumn, numberWidth);
        RightDiffView->setColumnWidth(
            DiffModel::RightTextColumn,
            textWidth(DiffModel::RightTextColumn, RightDiffView->viewport()->width() - numberWidth));
    } else {
        DiffView->setColumnWidth(DiffModel::NewLineColumn, numberWidth);
        DiffView->setColumnWidth(
            DiffModel::TextColumn,
            textWidth(DiffModel::TextColumn, DiffView->viewport()->width() - kCheckWidth - 2 * numberWidth));
    }
}

std::vector<std::string> ReviewWindow::checkedPaths() const
{
    std::vector<std::string> paths;
    for (std::size_t row = 0; row < files_.size(); ++row)
        if (choices_[row].any())
            paths.push_back(files_[row].path);
    return paths;
}

ReviewApproval ReviewWindow::approval() const
{
    ReviewApproval approval;
    for (std::size_t row = 0; row < files_.size(); ++row) {
        const std::vector<bool>& accepted = choices_[row].accepted;
        const auto taken = static_cast<std::size_t>(std::count(accepted.begin(), accepted.end(), true));
        approval.changes += taken;
        approval.ofChanges += accepted.size();
        approval.replacements += choices_[row].acceptedReplacements();
        if (taken == 0)
            continue;
        approval.paths.push_back(files_[row].path);
        approval.taken.push_back(taken);
        if (taken < accepted.size())
            approval.partly[files_[row].path] = accepted;
    }
    return approval;
}

void ReviewWindow::showFileState(std::size_t row)
{
    const Choice& choice = choices_[row];
    const Qt::CheckState state = choice.all() ? Qt::Checked : choice.any() ? Qt::PartiallyChecked : Qt::Unchecked;
    QTreeWidgetItem* item = FileTree->topLevelItem(static_cast<int>(row));
    // A file with some changes skipped shows the replacements of those taken, of all.
    const QString replacements = QString::number(files_[row].replacements);
    settingCheck_ = true;
    item->setText(kReplacementsColumn,
                  state == Qt::PartiallyChecked
                      ? QStringLiteral("%1 of %2").arg(choice.acceptedReplacements()).arg(replacements)
                      : replacements);
    settingCheck_ = false;
    if (item->checkState(kPathColumn) == state)
        return;
    settingCheck_ = true;
    item->setCheckState(kPathColumn, state);
    settingCheck_ = false;
}

void ReviewWindow::setChecked(const std::string& path, bool checked)
{
    for (std::size_t row = 0; row < files_.size(); ++row) {
        if (files_[row].path != path || choices_[row].any() == checked)
            continue;
        choices_[row].accepted.assign(choices_[row].accepted.size(), checked);
        showFileState(row);
        if (static_cast<int>(row) == shownRow_)
            diffModel_->acceptedChanged();
    }
    showCheckedCount();
}

// A file's box set by the user takes or leaves all its changes.
void ReviewWindow::fileBoxChanged(QTreeWidgetItem* item, int column)
{
    const int row = FileTree->indexOfTopLevelItem(item);
    if (column != kPathColumn || row < 0 || settingCheck_)
        return;
    Choice& choice = choices_[static_cast<std::size_t>(row)];
    const bool checked = item->checkState(kPathColumn) != Qt::Unchecked;
    choice.accepted.assign(choice.accepted.size(), checked);
    showFileState(static_cast<std::size_t>(row));
    if (row == shownRow_)
        diffModel_->acceptedChanged();
    showCheckedCount();
    if (onCheckChanged)
        onCheckChanged(files_[static_cast<std::size_t>(row)].path, checked);
}

// A change's box set by the user: the file is checked while any of its changes is.
void ReviewWindow::changesChecked()
{
    if (shownRow_ < 0)
        return;
    const auto row = static_cast<std::size_t>(shownRow_);
    const bool wasChecked = FileTree->topLevelItem(shownRow_)->checkState(kPathColumn) != Qt::Unchecked;
    showFileState(row);
    showCheckedCount();
    if (wasChecked != choices_[row].any() && onCheckChanged)
        onCheckChanged(files_[row].path, choices_[row].any());
}

void ReviewWindow::showCheckedCount()
{
    const ReviewApproval chosen = approval();
    std::size_t replacements = 0;
    for (const ReviewedFile& file : files_)
        replacements += file.replacements;
    if (chosen.changes == chosen.ofChanges)
        SummaryLabel->setText(QStringLiteral("%1 changes (%2 replacements) in %3 files would be made. Uncheck what "
                                             "to leave alone.")
                                  .arg(chosen.ofChanges)
                                  .arg(replacements)
                                  .arg(files_.size()));
    else
        SummaryLabel->setText(
            QStringLiteral("Apply checked writes %1 of the %2 changes (%3 of the %4 replacements), in %5 of the %6 files.")
                .arg(chosen.changes)
                .arg(chosen.ofChanges)
                .arg(chosen.replacements)
                .arg(replacements)
                .arg(chosen.paths.size())
                .arg(files_.size()));
    ApplyButton->setEnabled(chosen.changes != 0 && !running_);
}

void ReviewWindow::setRunning(bool running)
{
    running_ = running;
    showCheckedCount();
}

void ReviewWindow::ApplyButtonClick()
{
    const ReviewApproval chosen = approval();
    if (chosen.paths.empty())
        return;
    close();
    apply_(chosen);
}

void ReviewWindow::showSelectedFile()
{
    shownRow_ = FileTree->indexOfTopLevelItem(FileTree->currentItem());
    const bool sideBySide = SideBySideBox->isChecked();
    RightDiffView->setVisible(sideBySide);
    if (shownRow_ < 0) {
        diffModel_->showDiff({}, sideBySide, nullptr);
        return;
    }
    const auto row = static_cast<std::size_t>(shownRow_);
    const ReviewedFile& file = files_[row];
    diffModel_->showDiff(MakeReviewDiff(file.before.view(), file.after, file.encoding), sideBySide,
                         &choices_[row].accepted);
    layOutColumns();
    DiffView->scrollToTop();
}
