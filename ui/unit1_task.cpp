#include "ui/Unit1.h"

#include "ui/file_list_model.h"
#include "ui/form_widgets.h"
#include "ui/pages/insert_page.h"
#include "ui/pages/line_page.h"
#include "ui/pages/recipe_list.h"
#include "ui/pages/save_options.h"
#include "ui/pages/text_page.h"
#include "ui/pages/word_page.h"

#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

#include <exception>

namespace {

constexpr int kFilesPage = 0;
constexpr int kReplacePage = 1;
constexpr int kInsertPage = 2;

}  // namespace

EditTask TForm1::ReadEditTask() const
{
    EditTask task;
    task.TaskKind = TaskKind;
    task.ReplaceKind = ReplaceKind;
    task.word = wordPage->read();
    task.line = linePage->read();
    task.text = textPage->read();
    task.insert = insertPage->read();
    task.save = saveOptions->read();
    // The match options of the page the task runs.
    if (TaskKind == ::TaskKind::Insert)
        task.match = insertPage->matchOptions();
    else if (ReplaceKind == ::ReplaceKind::Word)
        task.match = wordPage->matchOptions();
    else if (ReplaceKind == ::ReplaceKind::Line)
        task.match = linePage->matchOptions();
    else if (ReplaceKind == ::ReplaceKind::Text)
        task.match = textPage->matchOptions();
    return task;
}

std::optional<EditTask> TForm1::readEditOrSay()
{
    try {
        return ReadEditTask();
    } catch (const std::exception& error) {
        services_.dialogs.showMessage("Quenbrook", error.what(), MessageIcon::Error);
        return std::nullopt;
    }
}

// Every command reads its task here: with steps in the recipe, they are what it makes.
std::optional<EditTask> TForm1::readTaskOrSay()
{
    std::optional<EditTask> task = readEditOrSay();
    if (!task)
        return std::nullopt;
    task = recipeList->withSteps(std::move(*task));
    if (IsRecipe(*task) && EditsOf(*task).empty()) {
        services_.dialogs.showMessage("Quenbrook", "Every step of the recipe is switched off: switch one on, or "
                                                   "remove them all to run the edit of the page chosen.",
                                      MessageIcon::Warning);
        return std::nullopt;
    }
    return task;
}

void TForm1::showFilesPageQuietly()
{
    const QSignalBlocker quiet(PageControl1);
    PageControl1->setCurrentIndex(kFilesPage);
}

void TForm1::showRunCaption()
{
    const bool recipe = recipeList && !recipeList->steps().empty();
    form::ShowRunCaption(SpeedButton1, recipe                           ? "Run"
                                       : TaskKind == ::TaskKind::Replace ? "Replace"
                                       : TaskKind == ::TaskKind::Insert  ? "Insert"
                                                                         : "Run");
}

// The Files page keeps the task chosen last, so Run and Preview work from every page; with
// no task chosen yet, they say where to choose one.
void TForm1::PageControl1Change()
{
    const int page = PageControl1->currentIndex();
    if (RunInProgress())
        return;
    if (page == kReplacePage || page == kInsertPage)
        TaskKind = static_cast<::TaskKind>(page);
    showRunCaption();
    SpeedButton14->setEnabled(page == kFilesPage && listModel_->firstSelectedRow());
}

void TForm1::PageControl2Change()
{
    if (!RunInProgress())
        ReplaceKind = static_cast<::ReplaceKind>(PageControl2->currentIndex());
}
