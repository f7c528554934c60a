#pragma once

#include "core/edit_task.h"
#include "platform/dialogs.h"
#include "taskfile/preset_store.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;

// What the presets dialog takes from the main window.
struct PresetsDialogParts {
    PresetStore store;
    Dialogs& dialogs;
    // The task Save keeps: the pages' edit, or the recipe; none after saying why.
    std::function<std::optional<EditTask>()> currentTask;
    // Shows a loaded preset's task in the window; false when the user kept what was there.
    std::function<bool(const std::string& name, const EditTask& task)> showTask;
    std::string defaultBackupFolder;  // as the command line reads a task file
};

// The named presets: the current edit or recipe saved under a name, and the presets loaded,
// renamed, deleted, imported from a task file and exported to one. A name in use is replaced
// only once the user says so; whatever fails is told and leaves every preset as it was.
class PresetsDialog final : public QDialog {
public:
    PresetsDialog(PresetsDialogParts parts, QWidget* parent);

    QListWidget* List = nullptr;  // the presets by name
    QLineEdit* NameBox = nullptr; // the name Save and Rename give; a chosen preset's name shows here
    QPushButton* SaveButton = nullptr;
    QPushButton* LoadButton = nullptr;
    QPushButton* RenameButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* ImportButton = nullptr;
    QPushButton* ExportButton = nullptr;

    void saveClick();
    void loadClick();
    void renameClick();
    void deleteClick();
    void importClick();
    void exportClick();

private:
    void showPresets(const std::string& chosen);
    std::optional<std::string> chosenName() const;
    std::string typedName() const;
    // The name is one a preset can have, and free or to be replaced once asked.
    std::optional<ExistingPreset> mayTake(const std::string& name);
    void tell(const PresetProblem& problem);

    PresetsDialogParts parts_;
};
