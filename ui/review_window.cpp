#include "ui/review_window.h"

#include "ui/review_diff_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QSyntaxHighlighter>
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

// Colours each line by its kind: one lookup a line, so a long diff stays quick.
class DiffHighlighter final : public QSyntaxHighlighter {
public:
    DiffHighlighter(QTextDocument* document, std::vector<DiffRowKind> kinds)
        : QSyntaxHighlighter(document), kinds_(std::move(kinds))
    {
    }

protected:
    void highlightBlock(const QString& text) override
    {
        const int block = currentBlock().blockNumber();
        if (block < 0 || static_cast<std::size_t>(block) >= kinds_.size())
            return;
        const QColor background = BackgroundOf(kinds_[static_cast<std::size_t>(block)]);
        if (!background.isValid())
            return;
        QTextCharFormat format;
        format.setBackground(background);
        setFormat(0, std::max<int>(1, static_cast<int>(text.size())), format);
    }

private:
    std::vector<DiffRowKind> kinds_;
};

QPlainTextEdit* DiffView(const char* name)
{
    auto* view = new QPlainTextEdit;
    view->setObjectName(QString::fromLatin1(name));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return view;
}

void ShowDiff(QPlainTextEdit* view, const DiffText& diff)
{
    delete view->document()->findChild<QSyntaxHighlighter*>();
    view->setPlainText(diff.text);
    new DiffHighlighter(view->document(), diff.kinds);
}

}  // namespace

ReviewWindow::ReviewWindow(std::vector<ReviewedFile> files, Apply apply, QWidget* parent)
    : QDialog(parent), files_(std::move(files)), apply_(std::move(apply))
{
    setObjectName(QStringLiteral("ReviewWindow"));
    setWindowTitle(QStringLiteral("Review"));
    resize(1000, 640);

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

    UnifiedView = DiffView("UnifiedView");
    LeftView = DiffView("LeftView");
    RightView = DiffView("RightView");
    // Both sides scroll as one.
    connect(LeftView->verticalScrollBar(), &QScrollBar::valueChanged, RightView->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(RightView->verticalScrollBar(), &QScrollBar::valueChanged, LeftView->verticalScrollBar(),
            &QScrollBar::setValue);
    auto* sideBySide = new QSplitter(Qt::Horizontal);
    sideBySide->addWidget(LeftView);
    sideBySide->addWidget(RightView);
    views_ = new QStackedWidget;
    views_->addWidget(UnifiedView);
    views_->addWidget(sideBySide);

    SideBySideBox = new QCheckBox(QStringLiteral("&Side by side"));
    SideBySideBox->setObjectName(QStringLiteral("SideBySideBox"));
    SummaryLabel = new QLabel(QStringLiteral("%1 files would change. Uncheck the ones to leave alone.").arg(files_.size()));
    ApplyButton = new QPushButton(QStringLiteral("&Apply checked"));
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    ApplyButton->setToolTip(QStringLiteral("Run the task over the checked files; a file changed since this review is refused"));
    auto* closeButton = new QPushButton(QStringLiteral("&Close"));

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(FileTree);
    splitter->addWidget(views_);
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
    connect(FileTree, &QTreeWidget::itemChanged, this,
            [this] { ApplyButton->setEnabled(!checkedPaths().empty()); });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyButtonClick(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    if (FileTree->topLevelItemCount() > 0)
        FileTree->setCurrentItem(FileTree->topLevelItem(0));
    ApplyButton->setEnabled(!files_.empty());
}

ReviewWindow::~ReviewWindow() = default;

std::vector<std::string> ReviewWindow::checkedPaths() const
{
    std::vector<std::string> paths;
    for (int row = 0; row < FileTree->topLevelItemCount(); ++row)
        if (FileTree->topLevelItem(row)->checkState(kPathColumn) == Qt::Checked)
            paths.push_back(files_[static_cast<std::size_t>(row)].path);
    return paths;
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
    const bool sideBySide = SideBySideBox->isChecked();
    views_->setCurrentIndex(sideBySide ? 1 : 0);
    if (row < 0) {
        UnifiedView->clear();
        LeftView->clear();
        RightView->clear();
        return;
    }
    const ReviewedFile& file = files_[static_cast<std::size_t>(row)];
    if (sideBySide) {
        const SideBySideDiffText diff = SideBySideDiff(file.before.view(), file.after);
        ShowDiff(LeftView, diff.left);
        ShowDiff(RightView, diff.right);
    } else {
        ShowDiff(UnifiedView, UnifiedDiffText(file.before.view(), file.after));
    }
}
