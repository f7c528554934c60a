#include "ui/Unit4.h"

#include "filelist/scan_setup.h"
#include "ui/dialog_frame.h"
#include "ui/folder_choice.h"
#include "ui/scan_progress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>

#include <set>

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
    connect(SizeLimitBox, &QCheckBox::toggled, SizeLimitSpin, &QWidget::setEnabled);
    restoreExclusions();
}

void TForm4::restoreExclusions()
{
    SettingsStore& store = services_.settings;
    const auto text = [&](const char* name, QLineEdit* edit) {
        if (const auto value = store.readString(name))
            edit->setText(QString::fromStdString(*value));
    };
    const auto flag = [&](const char* name, QCheckBox* box) {
        if (const auto value = store.readString(name))
            box->setChecked(*value == "1");
    };
    text(kScanIncludeSetting, IncludeEdit);
    text(kScanExcludeSetting, ExcludeEdit);
    flag(kScanGitIgnoreSetting, GitIgnoreBox);
    flag(kScanHiddenSetting, HiddenBox);
    flag(kScanVcsFoldersSetting, VcsBox);
    if (const auto megabytes = store.readString(kScanMaxSizeSetting)) {
        bool isNumber = false;
        const int value = QString::fromStdString(*megabytes).toInt(&isNumber);
        SizeLimitBox->setChecked(isNumber && value > 0);
        if (isNumber && value > 0)
            SizeLimitSpin->setValue(value);
    }
    SizeLimitSpin->setEnabled(SizeLimitBox->isChecked());
}

void TForm4::rememberExclusions(const ScanExclusions& exclusions)
{
    SettingsStore& store = services_.settings;
    store.writeString(kScanIncludeSetting, exclusions.IncludePatterns);
    store.writeString(kScanExcludeSetting, exclusions.ExcludePatterns);
    store.writeString(kScanGitIgnoreSetting, exclusions.GitIgnore == GitIgnoreRules::Apply ? "1" : "0");
    store.writeString(kScanHiddenSetting, exclusions.HiddenEntries == EntryChoice::Include ? "1" : "0");
    store.writeString(kScanVcsFoldersSetting, exclusions.VersionControlFolders == EntryChoice::Include ? "1" : "0");
    store.writeString(kScanMaxSizeSetting, exclusions.MaxFileMegabytes
                                               ? std::to_string(static_cast<int>(*exclusions.MaxFileMegabytes))
                                               : std::string());
}

// Defined here because the unique_ptr needs the full ScanProgressDisplay type, which the header
// only declares.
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
    ScanExclusions& exclusions = settings.Exclusions;
    exclusions.IncludePatterns = IncludeEdit->text().toStdString();
    exclusions.ExcludePatterns = ExcludeEdit->text().toStdString();
    exclusions.GitIgnore = GitIgnoreBox->isChecked() ? GitIgnoreRules::Apply : GitIgnoreRules::Disregard;
    exclusions.HiddenEntries = HiddenBox->isChecked() ? EntryChoice::Include : EntryChoice::LeaveOut;
    exclusions.VersionControlFolders = VcsBox->isChecked() ? EntryChoice::Include : EntryChoice::LeaveOut;
    if (SizeLimitBox->isChecked())
        exclusions.MaxFileMegabytes = SizeLimitSpin->value();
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
    rememberExclusions(setup.settings.Exclusions);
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
    const std::size_t rowsBefore = services_.list.size();
    const FolderScanResult result = scan_->run(folder, settings);
    const std::size_t ownFilesLeftOut = dropOwnFiles(rowsBefore);
    LeftOutLabel->setText(QStringLiteral("Last load: ") +
                          QString::fromStdString(ScanSummaryText(result.added - ownFilesLeftOut, result.leftOut,
                                                                 settings.Exclusions.MaxFileMegabytes)));
    showProblems(result.problems);
}

std::size_t TForm4::dropOwnFiles(std::size_t rowsBefore)
{
    if (!services_.ownFiles)
        return 0;
    FileList& list = services_.list;
    std::set<std::string> own;
    for (const std::string& path : services_.ownFiles()) {
        // A file listed before this scan is the user's choice; only the scan's own rows go.
        if (const std::size_t row = list.find(path); row >= rowsBefore)
            own.insert(path);
    }
    if (own.empty())
        return 0;
    const std::size_t rows = list.size();
    list.removeIf([&own](const FileEntry& entry) { return own.count(entry.Path) != 0; });
    return rows - list.size();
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
        // Calls the base class directly, since the scanning test has already been made.
        QDialog::reject();
        return;
    }
    // The scan ends at its next entry; Load then closes the dialog with the rows found so far.
    scan_->requestStop();
    progress_->dropPosition();
}

void TForm4::reject()
{
    // Closing here would hide the dialog while Button1Click is still at work further up the call
    // stack.
    if (scanning())
        return;
    QDialog::reject();
}
