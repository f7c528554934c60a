#include "ui/presets_dialog.h"

#include "taskfile/task_json.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

const char* const kTitle = "Presets";
const char* const kTaskFiles = "Task files(*.json)|*.json|All files(*.*)|*.*";

QString QStringOf(const std::string& text) { return QString::fromStdString(text); }

QPushButton* Button(const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromUtf8(caption));
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

PresetsDialog::PresetsDialog(PresetsDialogParts parts, QWidget* parent) : QDialog(parent), parts_(std::move(parts))
{
    setObjectName(QStringLiteral("PresetsDialog"));
    setWindowTitle(QString::fromLatin1(kTitle));
    List = new QListWidget;
    List->setObjectName(QStringLiteral("PresetList"));
    NameBox = new QLineEdit;
    NameBox->setObjectName(QStringLiteral("PresetName"));
    SaveButton = Button("PresetSave", "&Save current");
    LoadButton = Button("PresetLoad", "&Load");
    RenameButton = Button("PresetRename", "&Rename");
    DeleteButton = Button("PresetDelete", "&Delete");
    ImportButton = Button("PresetImport", "&Import…");
    ExportButton = Button("PresetExport", "&Export…");
    auto* close = Button("PresetClose", "Close");

    auto* grid = new QGridLayout(this);
    grid->addWidget(List, 0, 0, 7, 1);
    grid->addWidget(new QLabel(QStringLiteral("Name:")), 7, 0);
    grid->addWidget(NameBox, 8, 0);
    int row = 0;
    for (QPushButton* button : {LoadButton, SaveButton, RenameButton, DeleteButton, ImportButton, ExportButton})
        grid->addWidget(button, row++, 1);
    grid->addWidget(close, 8, 1);

    connect(List, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        if (!name.isEmpty())
            NameBox->setText(name);
    });
    connect(List, &QListWidget::itemDoubleClicked, this, [this] { loadClick(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { saveClick(); });
    connect(LoadButton, &QPushButton::clicked, this, [this] { loadClick(); });
    connect(RenameButton, &QPushButton::clicked, this, [this] { renameClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { deleteClick(); });
    connect(ImportButton, &QPushButton::clicked, this, [this] { importClick(); });
    connect(ExportButton, &QPushButton::clicked, this, [this] { exportClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    showPresets({});
}

void PresetsDialog::showPresets(const std::string& chosen)
{
    List->clear();
    for (const std::string& name : parts_.store.names()) {
        List->addItem(QStringOf(name));
        if (name == chosen)
            List->setCurrentRow(List->count() - 1);
    }
    const bool any = List->count() > 0;
    for (QPushButton* needsOne : {LoadButton, RenameButton, DeleteButton, ExportButton})
        needsOne->setEnabled(any);
}

std::optional<std::string> PresetsDialog::chosenName() const
{
    if (const QListWidgetItem* item = List->currentItem())
        return item->text().toStdString();
    parts_.dialogs.showMessage(kTitle, "Choose a preset in the list first.", MessageIcon::Information);
    return std::nullopt;
}

std::string PresetsDialog::typedName() const { return NameBox->text().toStdString(); }

std::optional<ExistingPreset> PresetsDialog::mayTake(const std::string& name)
{
    if (const PresetProblem problem = PresetStore::NameProblem(name)) {
        parts_.dialogs.showMessage(kTitle, *problem, MessageIcon::Warning);
        return std::nullopt;
    }
    if (!parts_.store.exists(name))
        return ExistingPreset::Refuse;
    if (!parts_.dialogs.askYesNo(kTitle, "A preset named " + Quoted(name) + " exists already. Replace it?",
                                 MessageIcon::Question, true))
        return std::nullopt;
    return ExistingPreset::Replace;
}

void PresetsDialog::tell(const PresetProblem& problem)
{
    if (problem)
        parts_.dialogs.showMessage(kTitle, *problem, MessageIcon::Error);
}

void PresetsDialog::saveClick()
{
    const std::string name = typedName();
    const std::optional<ExistingPreset> existing = mayTake(name);
    if (!existing)
        return;
    const std::optional<EditTask> task = parts_.currentTask();
    if (!task)
        return;
    tell(parts_.store.save(name, WriteTaskJson(*task), *existing));
    showPresets(name);
}

void PresetsDialog::loadClick()
{
    const std::optional<std::string> name = chosenName();
    if (!name)
        return;
    const PresetRead read = parts_.store.load(*name, parts_.defaultBackupFolder);
    if (!read.task) {
        tell(read.problem);
        return;
    }
    if (parts_.showTask(*name, *read.task))
        accept();
}

void PresetsDialog::renameClick()
{
    const std::optional<std::string> from = chosenName();
    if (!from)
        return;
    const std::string to = typedName();
    if (to == *from)
        return;
    const std::optional<ExistingPreset> existing = mayTake(to);
    if (!existing)
        return;
    const PresetProblem problem = parts_.store.rename(*from, to, *existing);
    tell(problem);
    showPresets(problem ? *from : to);
}

void PresetsDialog::deleteClick()
{
    const std::optional<std::string> name = chosenName();
    if (!name || !parts_.dialogs.askYesNo(kTitle, "Delete the preset " + Quoted(*name) + "?", MessageIcon::Question,
                                          true))
        return;
    tell(parts_.store.remove(*name));
    showPresets({});
}

void PresetsDialog::importClick()
{
    std::string last;
    for (const std::string& path : parts_.dialogs.chooseFilesToOpen({}, kTaskFiles)) {
        const std::string name = PresetStore::NameOfFile(path);
        const std::optional<ExistingPreset> existing = mayTake(name);
        if (!existing)
            continue;
        const PresetProblem problem = parts_.store.importFile(path, name, *existing);
        tell(problem);
        if (!problem)
            last = name;
    }
    showPresets(last);
}

void PresetsDialog::exportClick()
{
    const std::optional<std::string> name = chosenName();
    if (!name)
        return;
    const std::string path = parts_.dialogs.chooseFileToSave(*name + ".json", kTaskFiles);
    if (!path.empty())
        tell(parts_.store.exportTo(*name, path));
}
