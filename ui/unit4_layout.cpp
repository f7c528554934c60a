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
    QLayout* buttonRow = buildButtonRow();

    auto* body = new QVBoxLayout;
    body->setContentsMargins(9, 9, 9, 6);
    body->addWidget(LabelFor("Locate a folder:", Edit1));
    body->addLayout(folderRow);
    body->addWidget(CheckBox1);
    body->addLayout(filters);
    body->addWidget(Panel2);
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
