#include "ui/Unit4.h"

#include "filelist/scan_setup.h"
#include "ui/dialog_frame.h"
#include "ui/folder_choice.h"
#include "ui/scan_progress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

TForm4::TForm4(FolderScanServices services, QWidget* parent) : QDialog(parent), services_(std::move(services))
{
    buildLayout();
    progress_ = std::make_unique<ScanProgressDisplay>(*ProgressBar1, *FolderPanel, *CountPanel, services_.events,
                                                      services_.refreshSlice);
    scan_ = std::make_unique<FolderScan>(services_.files, services_.list, *progress_, CanonicalFolder,
                                         services_.probe);

    connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

TForm4::~TForm4() = default;

bool TForm4::scanning() const { return scan_->running(); }

void TForm4::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    CentreOnDesktop(*this);
    FormShow();
}

void TForm4::FormShow()
{
    if (!folderOnShow_.empty())
        Edit1->setText(QString::fromStdString(folderOnShow_));
    else if (const auto lastFolder = services_.settings.readString(kLastFindFolderSetting))
        Edit1->setText(QString::fromStdString(*lastFolder));
    folderOnShow_.clear();
}

int TForm4::execForFolder(const std::string& folder)
{
    folderOnShow_ = folder;
    return exec();
}

void TForm4::SpeedButton6Click()
{
    const std::string chosen = ChooseFolder(services_.folders, services_.settings, services_.files,
                                            "Select a folder", Edit1->text().toStdString());
    if (!chosen.empty())
        Edit1->setText(QString::fromStdString(chosen));
}

void TForm4::ComboBox1Change() { Panel2->setVisible(ComboBox1->currentText().contains(QStringLiteral("Other"))); }

FolderScanSettings TForm4::readScanSettings() const
{
    FolderScanSettings settings;
    settings.IncludeSubfolders = CheckBox1->isChecked();
    settings.NameFilter = Edit3->text().toStdString();
    settings.TypeFilter = ComboBox1->currentIndex();
    settings.ExtensionList = Edit2->text().toStdString();
    return settings;
}

void TForm4::Button1Click()
{
    // A second Load from the event handling of a running scan, even one that has added nothing yet.
    if (scanning())
        return;
    const std::string folder = Edit1->text().toStdString();
    const ScanSetup setup = PrepareFolderScan(services_.files, folder, readScanSettings());
    if (setup.refusal != ScanRefusal::NoValidFolder && setup.settings.TypeFilter == kTypeFilterOther)
        Edit2->setText(QString::fromStdString(setup.settings.ExtensionList));
    if (setup.refusal) {
        services_.dialogs.showMessage("Information", std::string(ScanRefusalText(*setup.refusal)),
                                      MessageIcon::Information);
        if (setup.refusal == ScanRefusal::NoExtension)
            Edit2->setFocus();
        return;
    }
    services_.settings.writeString(kLastFindFolderSetting, folder);
    scanIntoList(folder, setup.settings);
    progress_->clear();
    accept();
}

void TForm4::scanIntoList(const std::string& folder, const FolderScanSettings& settings)
{
    const ScanListView& view = services_.listView;
    if (view.suspendRepaint)
        view.suspendRepaint();
    // The main list must paint again however the scan ends.
    struct ResumeRepaint {
        const ScanListView& view;
        const FileList& list;
        ~ResumeRepaint()
        {
            if (view.resumeRepaint)
                view.resumeRepaint(!list.empty());
        }
    } resume{view, services_.list};
    showProblems(scan_->run(folder, settings).problems);
}

// What the scan could not use stands in the list as unchecked "Failed" rows with the
// reason, so nothing it passed over goes unsaid and no run tries it.
void TForm4::showProblems(const std::vector<ScanProblem>& problems)
{
    FileList& list = services_.list;
    for (const ScanProblem& problem : problems) {
        list.AddFile(problem.path);
        const std::size_t row = list.find(problem.path);
        list.setStatus(row, RowStatus::Failed, ScanProblemText(problem));
        list.setChecked(row, false);
    }
}

void TForm4::Button2Click()
{
    if (!scanning()) {
        QDialog::reject();
        return;
    }
    // The scan ends at its next entry; Load then closes the dialog with the rows found so far.
    scan_->requestStop();
    progress_->dropPosition();
}

void TForm4::reject()
{
    if (scanning())
        return;
    QDialog::reject();
}
