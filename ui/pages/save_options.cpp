#include "ui/pages/save_options.h"

#include "ui/folder_choice.h"
#include "ui/window_services.h"

#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QToolButton>

namespace {

const char* const kNoBackupQuestion = "Do you confirm no backup?\n (If no backup, you can't recover a changed file)";
const char* const kNoBackupTitle = "Confirmation";
const char* const kChooseResultsTitle = "Select a folder to save result";
const char* const kChooseBackupTitle = "Select a folder to backup files";
const char* const kNoResultsFolderMessage = "The results folder does not exist!";
const char* const kNoBackupFolderMessage = "The backup folder does not exist!";
const char* const kKeepFormatSetting = "KeepFormat";
const char* const kResultsFolderSetting = "Resultsdir";
const char* const kEncodingSetting = "UnmarkedEncoding";  // the list's text: Automatic, UTF-8 or a name

void ShowFolder(QLineEdit* box, const std::string& folder)
{
    const QString text = QString::fromStdString(folder);
    box->setText(text);
    box->setToolTip(text);
}

void ShowChosenFolder(QLineEdit* box, const std::string& chosen)
{
    QString folder = QString::fromStdString(chosen);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    box->setText(folder);
    box->setToolTip(folder);
}

}  // namespace

SaveOptions::SaveOptions(WindowServices& services, std::function<bool()> runInProgress)
    : services_(services), runInProgress_(std::move(runInProgress))
{
    buildRows();
    connectSaveOptions();
    restoreResultsFolder();
    restoreSaveForm();
}

SaveSettings SaveOptions::read() const
{
    SaveSettings save;
    save.OverwriteOriginal = CheckBox11->isChecked();
    save.MakeBackup = CheckBox4->isChecked();
    save.BackupFolder = Edit44->text().toStdString();
    save.ResultsFolder = Edit1->text().toStdString();
    save.Form = CheckBoxKeepFormat->isChecked() ? SaveForm::KeepFormat
                : CheckBox10->isChecked()       ? SaveForm::Unicode
                                                : SaveForm::Plain;
    const int encoding = ComboBoxEncoding->currentIndex();  // Automatic, UTF-8, then the named ones
    save.Encoding = encoding < 2 ? EncodingChoice{encoding == 0 ? EncodingRule::Automatic : EncodingRule::Utf8, {}}
                                 : EncodingChoice{EncodingRule::Named, std::string(kNamedEncodings[encoding - 2])};
    save.SaveToSubfolders = CheckBox6->isChecked();
    save.RenameConflict = CheckBox7->isChecked();
    return save;
}

void SaveOptions::showResultsFolder(const std::string& folder) { ShowFolder(Edit1, folder); }

void SaveOptions::showBackupFolder(const std::string& folder) { ShowFolder(Edit44, folder); }

void SaveOptions::restoreResultsFolder()
{
    if (const auto saved = services_.settings.readString(kResultsFolderSetting))
        ShowFolder(Edit1, *saved);
}

void SaveOptions::rememberResultsFolder()
{
    const std::string resultsFolder = Edit1->text().toStdString();
    if (services_.files.folderExists(resultsFolder))
        services_.settings.writeString(kResultsFolderSetting, resultsFolder);
}

void SaveOptions::connectSaveOptions()
{
    // toggled, not clicked: a change made by the program runs the handler as well.
    connect(CheckBox11, &QCheckBox::toggled, this, [this] { CheckBox11Click(); });
    connect(CheckBox4, &QCheckBox::toggled, this, [this] { CheckBox4Click(); });
    connect(CheckBoxKeepFormat, &QCheckBox::toggled, this, [this] { CheckBoxKeepFormatClick(); });
    connect(ComboBoxEncoding, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        services_.settings.writeString(kEncodingSetting, text.toStdString());
    });
    connect(BitBtn2, &QToolButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QToolButton::clicked, this, [this] { BitBtn1Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
}

// Checked and Automatic on a first start; afterwards as the user left them. A name the
// list no longer holds is passed over.
void SaveOptions::restoreSaveForm()
{
    if (const auto saved = services_.settings.readString(kKeepFormatSetting))
        CheckBoxKeepFormat->setChecked(*saved != "0");
    if (const auto saved = services_.settings.readString(kEncodingSetting))
        if (const int at = ComboBoxEncoding->findText(QString::fromStdString(*saved)); at >= 0)
            ComboBoxEncoding->setCurrentIndex(at);
}

// "Unicode" is another save form, so it is off while the files keep their own.
void SaveOptions::CheckBoxKeepFormatClick()
{
    const bool keep = CheckBoxKeepFormat->isChecked();
    if (keep)
        CheckBox10->setChecked(false);
    CheckBox10->setEnabled(!keep);
    services_.settings.writeString(kKeepFormatSetting, keep ? "1" : "0");
}

void SaveOptions::CheckBox11Click()
{
    const bool overwrite = CheckBox11->isChecked();
    Panel3->setVisible(!overwrite);
    Panel11->setVisible(overwrite);
    CheckBox4->setVisible(overwrite);
    CheckBox6->setVisible(!overwrite);
    CheckBox7->setVisible(!overwrite);
    if (overwrite)
        CheckBox4->setChecked(true);
    else if (Edit1->text().isEmpty())
        BitBtn2Click();
}

void SaveOptions::CheckBox4Click()
{
    if (CheckBox4->isChecked()) {
        Panel11->show();
        return;
    }
    if (services_.dialogs.askYesNo(kNoBackupTitle, kNoBackupQuestion, MessageIcon::Warning, true))
        Panel11->hide();
    else
        CheckBox4->setChecked(true);
}

void SaveOptions::BitBtn2Click()
{
    if (runInProgress_())
        return;
    const std::string chosen = ChooseFolder(services_.folders, services_.settings, services_.files,
                                            kChooseResultsTitle, Edit1->text().toStdString());
    if (chosen.empty())
        return;
    ShowChosenFolder(Edit1, chosen);
    CheckBox11->setChecked(false);
}

void SaveOptions::BitBtn1Click()
{
    if (runInProgress_())
        return;
    const std::string chosen = ChooseFolder(services_.folders, services_.settings, services_.files,
                                            kChooseBackupTitle, Edit44->text().toStdString());
    if (!chosen.empty())
        ShowChosenFolder(Edit44, chosen);
}

void SaveOptions::SpeedButton4Click()
{
    if (runInProgress_())
        return;
    const std::string folder = Edit1->text().toStdString();
    if (services_.files.folderExists(folder))
        services_.shell.open(folder);
    else
        services_.dialogs.inform(kNoResultsFolderMessage);
}

void SaveOptions::SpeedButton7Click()
{
    if (runInProgress_())
        return;
    const std::string folder = Edit44->text().toStdString();
    if (services_.files.folderExists(folder))
        services_.shell.open(folder);
    else
        services_.dialogs.inform(kNoBackupFolderMessage);
}
