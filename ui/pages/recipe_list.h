#pragma once

#include "core/edit_task.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

// One line that names a step's edit: its page and its first find or new text.
std::u16string StepSummary(const EditTask& edit);

// The "Recipe" list beside the task pages: the steps a run makes in turn. The current edit
// of the pages is added as a step or replaces the chosen one; a step opens in its page;
// steps move up and down, are switched off by their check box, and are removed.
class RecipeList final : public QWidget {
public:
    // currentEdit reads the pages' edit, none when they hold no valid one (it says why);
    // openEdit shows an edit in its page.
    RecipeList(std::function<std::optional<EditTask>()> currentEdit, std::function<void(const EditTask&)> openEdit);

    const std::vector<RecipeStep>& steps() const { return steps_; }
    void setSteps(std::vector<RecipeStep> steps);
    // task with the recipe's steps, when there are any; save options stay task's.
    EditTask withSteps(EditTask task) const;
    // Told after every change of the steps (the status bar says what a run will do).
    void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }

    QListWidget* List = nullptr;         // a row per step, checked while the step is on
    QPushButton* AddStep = nullptr;      // the current edit as a new last step
    QPushButton* UpdateStep = nullptr;   // the current edit in place of the chosen step
    QPushButton* OpenStep = nullptr;     // the chosen step's settings in its page
    QPushButton* MoveUp = nullptr;
    QPushButton* MoveDown = nullptr;
    QPushButton* RemoveStep = nullptr;

private:
    void showSteps(int chosen);
    int chosen() const;
    void move(int by);
    void changed(int chosen);

    std::function<std::optional<EditTask>()> currentEdit_;
    std::function<void(const EditTask&)> openEdit_;
    std::function<void()> changed_;
    std::vector<RecipeStep> steps_;
};
