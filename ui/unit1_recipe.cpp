// The recipe beside the task pages, the presets, and what the status bar says of them.
#include "ui/Unit1.h"

#include "platform/app_data.h"
#include "ui/pages/insert_page.h"
#include "ui/pages/line_page.h"
#include "ui/pages/recipe_list.h"
#include "ui/pages/text_page.h"
#include "ui/pages/word_page.h"
#include "ui/presets_dialog.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kReplacePage = 1;
constexpr int kInsertPage = 2;

std::string StepsText(std::size_t count) { return std::to_string(count) + (count == 1 ? " step" : " steps"); }

}  // namespace

QWidget* TForm1::buildRecipePanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("RecipePanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(2, 4, 4, 4);
    recipeList = new RecipeList([this] { return stepOrSay(); }, [this](const EditTask& edit) { openEdit(edit); });
    recipeList->onChanged([this] { showRecipeState(); });
    column->addWidget(recipeList, 1);
    // No key of its own: every letter of its name is taken by a command of the window.
    PresetsButton = new QPushButton(QStringLiteral("Presets…"));
    PresetsButton->setObjectName(QStringLiteral("PresetsButton"));
    PresetsButton->setToolTip(QStringLiteral("Save the edit or recipe under a name, or load one"));
    connect(PresetsButton, &QPushButton::clicked, this, [this] { PresetsButtonClick(); });
    column->addWidget(PresetsButton);
    // As wide as two of its buttons: the room a wider window gains goes to the pages.
    int button = 0;
    for (const QPushButton* each : {recipeList->AddStep, recipeList->UpdateStep, recipeList->OpenStep,
                                    recipeList->RemoveStep, recipeList->MoveUp, recipeList->MoveDown})
        button = std::max(button, each->sizeHint().width());
    const QMargins margins = column->contentsMargins();
    panel->setFixedWidth(2 * button + std::max(6, recipeList->layout()->spacing()) + margins.left() + margins.right());
    return panel;
}

std::optional<EditTask> TForm1::stepOrSay()
{
    if (TaskKind == ::TaskKind::None) {
        services_.dialogs.showMessage("Quenbrook", "Choose the edit of a step on the Replace/Remove or Insert page first.",
                                      MessageIcon::Information);
        return std::nullopt;
    }
    return readEditOrSay();
}

void TForm1::openEdit(const EditTask& edit)
{
    switch (edit.TaskKind) {
    case ::TaskKind::None: return;
    case ::TaskKind::Insert:
        insertPage->load(edit.insert, edit.match);
        PageControl1->setCurrentIndex(kInsertPage);
        return;
    case ::TaskKind::Replace:
        switch (edit.ReplaceKind) {
        case ::ReplaceKind::Word: wordPage->load(edit.word, edit.match); break;
        case ::ReplaceKind::Line: linePage->load(edit.line, edit.match); break;
        case ::ReplaceKind::Text: textPage->load(edit.text, edit.match); break;
        }
        PageControl1->setCurrentIndex(kReplacePage);
        PageControl2->setCurrentIndex(static_cast<int>(edit.ReplaceKind));
        return;
    }
}

void TForm1::showRecipeState()
{
    showRunCaption();
    const std::vector<RecipeStep>& steps = recipeList->steps();
    if (steps.empty()) {
        StatusPanel->setText(QStringLiteral("No recipe: Run, Review and Preview make the edit of the page chosen"));
        return;
    }
    std::size_t off = 0;
    for (const RecipeStep& step : steps)
        off += !step.Enabled;
    std::string text = "Recipe: " + StepsText(steps.size());
    if (off != 0)
        text += ", " + std::to_string(off) + " off";
    text += ": Run, Review and Preview make them in turn";
    StatusPanel->setText(QString::fromStdString(text));
}

// After a run, the replacements it made, beside its summary.
void TForm1::showReplacementTotal()
{
    const std::optional<LastRun>& run = runJob_.lastRun();
    if (!run)
        return;
    std::size_t replacements = 0;
    for (const auto& [row, change] : run->seen.changedRows)
        replacements += change.replacements;
    const std::size_t files = run->seen.changedRows.size();
    std::string text = std::to_string(replacements) + (replacements == 1 ? " replacement in " : " replacements in ") +
                       std::to_string(files) + (files == 1 ? " file" : " files");
    if (IsRecipe(run->task))
        text += " by a recipe of " + StepsText(EditsOf(run->task).size());
    ReplacementsPanel->setText(QString::fromStdString(text));
}

PresetsDialog* TForm1::presetsDialog() const { return presetsDialog_; }

void TForm1::PresetsButtonClick()
{
    if (RunInProgress())
        return;
    if (presetsDialog_)
        presetsDialog_->close();
    presetsDialog_ = new PresetsDialog(
        PresetsDialogParts{PresetStore(services_.files, PresetsFolderOf(AppDataFolder)), services_.dialogs,
                           [this] {
                               // A recipe with every step off is kept too: its steps can be switched on later.
                               std::optional<EditTask> edit = readEditOrSay();
                               return edit ? std::optional(recipeList->withSteps(std::move(*edit))) : std::nullopt;
                           },
                           [this](const std::string& name, const EditTask& task) { return showPreset(name, task); },
                           BackupsFolderOf(AppDataFolder)},
        this);
    presetsDialog_->setAttribute(Qt::WA_DeleteOnClose);
    presetsDialog_->open();
}

// A preset of one edit takes the place of the recipe, once asked; a recipe's first step opens in its page.
bool TForm1::showPreset(const std::string& name, const EditTask& task)
{
    const std::size_t replaced = recipeList->steps().size();
    if (replaced != 0 &&
        !services_.dialogs.askYesNo("Presets", "Loading \"" + name + "\" replaces the recipe's " + StepsText(replaced) +
                                                   ". Load it?",
                                    MessageIcon::Question, true))
        return false;
    const std::vector<const EditTask*> edits = EditsOf(task);
    openEdit(IsRecipe(task) ? (edits.empty() ? task.Steps.front().edit : *edits.front()) : task);
    recipeList->setSteps(task.Steps);
    return true;
}
