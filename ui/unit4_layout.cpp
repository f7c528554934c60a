#include "ui/Unit4.h"

#include "filelist/folder_scan.h"
#include "ui/dialog_frame.h"
#include "ui/form_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using form::Label;
using form::LabelFor;
using form::Named;

namespace {

constexpr int kClientWidth = 401;
constexpr int kClientHeight = 244;
constexpr int kLargestSizeLimit = 1000000;  // megabytes
constexpr int kDefaultSizeLimit = 10;
constexpr int kCountPanelWidth = 60;
constexpr int kGap = 6;
constexpr int kLeastBoxWidth = 110;

// A sunken status bar panel.
QLabel* StatusPanel(const char* name)
{
    auto* panel = Named(new QLabel, name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    return panel;
}

}  // namespace

void TForm4::buildLayout()
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Load files from folder"));

    Edit1 = Named(new QLineEdit, "Edit1");
    SpeedButton6 = Named(new QToolButton, "SpeedButton6");
    SpeedButton6->setToolTip(QStringLiteral("Add a Folder"));
    SpeedButton6->setIcon(form::ChooseFolderIcon());
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(Edit1, 1);
    folderRow->addWidget(SpeedButton6);

    CheckBox1 = Named(new QCheckBox(QStringLiteral("Include all subfolders")), "CheckBox1");
    CheckBox1->setChecked(true);
    QLayout* filters = buildFilters();
    QLayout* exclusions = buildExclusions();
    QLayout* buttonRow = buildButtonRow();

    auto* body = new QVBoxLayout;
    body->setContentsMargins(9, 9, 9, 6);
    body->addWidget(LabelFor("Locate a folder:", Edit1));
    body->addLayout(folderRow);
    body->addWidget(CheckBox1);
    body->addLayout(filters);
    body->addWidget(Panel2);
    body->addLayout(exclusions);
    body->addStretch(1);
    body->addLayout(buttonRow);
    buildStatusStrip();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(body, 1);
    column->addWidget(StatusBar1);

    FixDialogFrame(*this, QSize(kClientWidth, kClientHeight));
}

QLayout* TForm4::buildFilters()
{
    Edit3 = Named(new QLineEdit, "Edit3");
    ComboBox1 = Named(new QComboBox, "ComboBox1");
    for (const char* text : kTypeFilterTexts)
        ComboBox1->addItem(QString::fromLatin1(text));
    ComboBox1->setCurrentIndex(kTypeFilterHtml);

    Edit2 = Named(new QLineEdit, "Edit2");
    Edit2->setToolTip(QStringLiteral("separate each with comma"));
    auto* extensionRow = new QHBoxLayout;
    extensionRow->setContentsMargins(0, 0, 0, 0);
    extensionRow->setSpacing(kGap);
    extensionRow->addWidget(LabelFor("Specify Extention type:", Edit2));
    extensionRow->addWidget(Edit2, 1);
    extensionRow->addWidget(Label("such as  cpp,pl,php,asp"));
    Panel2 = Named(new QWidget, "Panel2");
    Panel2->setLayout(extensionRow);
    // The panel's place stays reserved, so showing it moves nothing.
    QSizePolicy keepPlace = Panel2->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    Panel2->setSizePolicy(keepPlace);
    Panel2->hide();

    // The notes beside the boxes keep a gap to the box and, through the dialog's
    // margin, to its edge; the boxes stay wide enough to type into.
    Edit3->setMinimumWidth(kLeastBoxWidth);
    Edit2->setMinimumWidth(kLeastBoxWidth);
    auto* filters = new QGridLayout;
    filters->setHorizontalSpacing(kGap);
    filters->addWidget(LabelFor("Filename filter:", Edit3), 0, 0);
    filters->addWidget(Edit3, 0, 1);
    filters->addWidget(Label("(Leave it blank if no special filter)"), 0, 2);
    filters->addWidget(LabelFor("File type filter:", ComboBox1), 1, 0);
    filters->addWidget(ComboBox1, 1, 1, 1, 2, Qt::AlignLeft);
    filters->setColumnStretch(1, 1);
    return filters;
}

QLayout* TForm4::buildExclusions()
{
    IncludeEdit = Named(new QLineEdit, "IncludeEdit");
    IncludeEdit->setPlaceholderText(QStringLiteral("*.html;*.php;src/"));
    IncludeEdit->setToolTip(QStringLiteral("Globs separated by \";\": a file must match one of them"));
    ExcludeEdit = Named(new QLineEdit, "ExcludeEdit");
    ExcludeEdit->setPlaceholderText(QStringLiteral("node_modules/;*.min.js;dist/"));
    ExcludeEdit->setToolTip(QStringLiteral("Globs separated by \";\": matching files are left out, and "
                                           "matching folders are not entered"));
    auto* patterns = new QGridLayout;
    patterns->setHorizontalSpacing(kGap);
    patterns->addWidget(LabelFor("Include:", IncludeEdit), 0, 0);
    patterns->addWidget(IncludeEdit, 0, 1);
    patterns->addWidget(LabelFor("Exclude:", ExcludeEdit), 1, 0);
    patterns->addWidget(ExcludeEdit, 1, 1);

    GitIgnoreBox = Named(new QCheckBox(QStringLiteral("Leave out files Git ignores")), "GitIgnoreBox");
    GitIgnoreBox->setChecked(true);
    HiddenBox = Named(new QCheckBox(QStringLiteral("Include hidden files and folders")), "HiddenBox");
    VcsBox = Named(new QCheckBox(QStringLiteral("Include version-control folders")), "VcsBox");
    VcsBox->setToolTip(QStringLiteral(".git, .hg and .svn"));
    SizeLimitBox = Named(new QCheckBox(QStringLiteral("Leave out files larger than")), "SizeLimitBox");
    SizeLimitSpin = Named(new QSpinBox, "SizeLimitSpin");
    SizeLimitSpin->setRange(1, kLargestSizeLimit);
    SizeLimitSpin->setValue(kDefaultSizeLimit);
    SizeLimitSpin->setSuffix(QStringLiteral(" MB"));
    SizeLimitSpin->setEnabled(false);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(SizeLimitBox);
    sizeRow->addWidget(SizeLimitSpin);
    sizeRow->addStretch(1);
    LeftOutLabel = Named(new QLabel, "LeftOutLabel");
    LeftOutLabel->setWordWrap(true);
    LeftOutLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Room for a summary of two lines, so that the fixed dialog need not grow for it.
    LeftOutLabel->setMinimumHeight(2 * LeftOutLabel->fontMetrics().lineSpacing());

    auto* exclusions = new QVBoxLayout;
    exclusions->setContentsMargins(0, 0, 0, 0);
    exclusions->addLayout(patterns);
    exclusions->addWidget(GitIgnoreBox);
    exclusions->addWidget(HiddenBox);
    exclusions->addWidget(VcsBox);
    exclusions->addLayout(sizeRow);
    exclusions->addWidget(LeftOutLabel);
    return exclusions;
}

QLayout* TForm4::buildButtonRow()
{
    ProgressBar1 = Named(new QProgressBar, "ProgressBar1");
    ProgressBar1->setRange(0, kScanProgressMaximum);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Button1 = Named(new QPushButton(QStringLiteral("Load")), "Button1");
    Button1->setDefault(true);
    Button2 = Named(new QPushButton(QStringLiteral("Cancel")), "Button2");
    Button2->setAutoDefault(false);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(ProgressBar1, 1);
    buttonRow->addWidget(Button1);
    buttonRow->addWidget(Button2);
    return buttonRow;
}

void TForm4::buildStatusStrip()
{
    StatusBar1 = Named(new QStatusBar, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    // 356 + 60 is wider than the dialog: the first panel gives up what the second needs.
    FolderPanel = StatusPanel("FolderPanel");
    // A long folder shows what fits and never widens the dialog.
    FolderPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    CountPanel = StatusPanel("CountPanel");
    CountPanel->setFixedWidth(kCountPanelWidth);
    StatusBar1->addWidget(FolderPanel, 1);
    StatusBar1->addPermanentWidget(CountPanel);
}
