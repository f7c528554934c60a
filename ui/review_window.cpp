#include "ui/review_window.h"

#include "ui/review_diff_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QAbstractTableModel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPathColumn = 0;
constexpr int kEditsColumn = 1;

QColor BackgroundOf(DiffRowKind kind)
{
    switch (kind) {
    case DiffRowKind::Removed: return QColor(255, 220, 220);
    case DiffRowKind::Added: return QColor(215, 245, 215);
    case DiffRowKind::Hunk: return QColor(220, 230, 250);
    case DiffRowKind::Filler: return QColor(235, 235, 235);
    case DiffRowKind::Note: return QColor(255, 245, 200);
    case DiffRowKind::Context: break;
    }
    return {};
}

}  // namespace

// The shown diff's rows, one column a side; the view asks only for the rows it draws.
class DiffModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void showDiff(std::vector<DiffText> columns)
    {
        beginResetModel();
        columns_ = std::move(columns);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() || columns_.empty() ? 0 : static_cast<int>(columns_[0].lines.size());
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const DiffText& column = columns_[static_cast<std::size_t>(index.column())];
        const auto row = static_cast<std::size_t>(index.row());
        if (role == Qt::DisplayRole)
            return column.lines[row];
        if (role == Qt::BackgroundRole) {
            const QColor background = BackgroundOf(column.kinds[row]);
            return background.isValid() ? QVariant(background) : QVariant();
        }
        return {};
    }

private:
    std::vector<DiffText> columns_;
};


ReviewWindow::ReviewWindow(std::vector<ReviewedFile> files, Apply apply, QWidget* parent)
    : QDialog(parent), files_(std::move(files)), apply_(std::move(apply))
{
    setObjectName(QStringLiteral("ReviewWindow"));
    setWindowTitle(QStringLiteral("Review"));
    resize(1000, 640);
    buildFileTree();
    buildDiffView();

    SideBySideBox = new QCheckBox(QStringLiteral("&Side by side"));
    SideBySideBox->setObjectName(QStringLiteral("SideBySideBox"));
    SummaryLabel = new QLabel;
    SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
    ApplyButton = new QPushButton(QStringLiteral("&Apply checked"));
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    ApplyButton->setToolTip(QStringLiteral("Run the task over the checked files; a file changed since this review is refused"));
    auto* closeButton = new QPushButton(QStringLiteral("&Close"));

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(FileTree);
    splitter->addWidget(DiffView);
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

    connect(FileTree, &QTreeWidget::currentItemChanged, this, [this] { showSelectedFile(); });
    connect(SideBySideBox, &QCheckBox::toggled, this, [this] { showSelectedFile(); });
    connect(FileTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        showCheckedCount();
        const int row = FileTree->indexOfTopLevelItem(item);
        if (column == kPathColumn && row >= 0 && !settingCheck_ && onCheckChanged)
            onCheckChanged(files_[static_cast<std::size_t>(row)].path, item->checkState(kPathColumn) == Qt::Checked);
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyButtonClick(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    if (FileTree->topLevelItemCount() > 0)
        FileTree->setCurrentItem(FileTree->topLevelItem(0));
    showCheckedCount();
}

ReviewWindow::~ReviewWindow() = default;

void ReviewWindow::buildFileTree()
{
    FileTree = new QTreeWidget;
    FileTree->setObjectName(QStringLiteral("FileTree"));
    FileTree->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Edits")});
    FileTree->setRootIsDecorated(false);
    FileTree->header()->setSectionResizeMode(kPathColumn, QHeaderView::Stretch);
    FileTree->header()->setSectionResizeMode(kEditsColumn, QHeaderView::ResizeToContents);
    FileTree->header()->setStretchLastSection(false);
    FileTree->setTextElideMode(Qt::ElideLeft);  // the file's name stays in sight
    for (const ReviewedFile& file : files_) {
        auto* item = new QTreeWidgetItem(FileTree);
        item->setText(kPathColumn, QString::fromStdString(file.path));
        item->setToolTip(kPathColumn, QString::fromStdString(file.path));
        item->setText(kEditsColumn, QString::number(file.edits));
        item->setTextAlignment(kEditsColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(kPathColumn, Qt::Checked);
    }
}

void ReviewWindow::buildDiffView()
{
    diffModel_ = new DiffModel(this);
    DiffView = new QTableView;
    DiffView->setObjectName(QStringLiteral("DiffView"));
    DiffView->setModel(diffModel_);
    DiffView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    DiffView->setShowGrid(false);
    DiffView->setWordWrap(false);
    DiffView->setTextElideMode(Qt::ElideNone);
    DiffView->setSelectionBehavior(QAbstractItemView::SelectRows);
    DiffView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DiffView->horizontalHeader()->hide();
    DiffView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    DiffView->verticalHeader()->hide();
    // Every row one line high: the view places rows without measuring them.
    DiffView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DiffView->verticalHeader()->setDefaultSectionSize(QFontMetrics(DiffView->font()).height() + 2);
}

std::vector<std::string> ReviewWindow::checkedPaths() const
{
    std::vector<std::string> paths;
    for (int row = 0; row < FileTree->topLevelItemCount(); ++row)
        if (FileTree->topLevelItem(row)->checkState(kPathColumn) == Qt::Checked)
            paths.push_back(files_[static_cast<std::size_t>(row)].path);
    return paths;
}

void ReviewWindow::setChecked(const std::string& path, bool checked)
{
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    for (std::size_t row = 0; row < files_.size(); ++row) {
        QTreeWidgetItem* item = FileTree->topLevelItem(static_cast<int>(row));
        if (files_[row].path == path && item->checkState(kPathColumn) != state) {
            settingCheck_ = true;
            item->setCheckState(kPathColumn, state);
            settingCheck_ = false;
        }
    }
}

void ReviewWindow::showCheckedCount()
{
    const std::size_t checked = checkedPaths().size();
    if (checked == files_.size())
        SummaryLabel->setText(QStringLiteral("%1 files would change. Uncheck the ones to leave alone.").arg(checked));
    else
        SummaryLabel->setText(
            QStringLiteral("%1 of the %2 files that would change are checked; Apply checked changes those.")
                .arg(checked)
                .arg(files_.size()));
    ApplyButton->setEnabled(checked != 0 && !running_);
}

void ReviewWindow::setRunning(bool running)
{
    running_ = running;
    showCheckedCount();
}

void ReviewWindow::ApplyButtonClick()
{
    const std::vector<std::string> paths = checkedPaths();
    if (paths.empty())
        return;
    close();
    apply_(paths);
}

void ReviewWindow::showSelectedFile()
{
    const int row = FileTree->indexOfTopLevelItem(FileTree->currentItem());
    if (row < 0) {
        diffModel_->showDiff({});
        return;
    }
    const ReviewedFile& file = files_[static_cast<std::size_t>(row)];
    if (SideBySideBox->isChecked()) {
        SideBySideDiffText diff = SideBySideDiff(file.before.view(), file.after);
        diffModel_->showDiff({std::move(diff.left), std::move(diff.right)});
    } else {
        diffModel_->showDiff({UnifiedDiffText(file.before.view(), file.after)});
    }
    DiffView->scrollToTop();
}
