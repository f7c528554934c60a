#include "ui/pages/recipe_list.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <utility>

namespace {

QString QStringOf(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The first line of a box's text, for a summary.
std::u16string FirstOf(const std::vector<std::u16string>& lines)
{
    if (lines.empty())
        return {};
    return lines.size() == 1 ? lines.front() : lines.front() + u" …";
}

std::u16string Quoted(const std::u16string& text)
{
    return u"\"" + text + u"\"";
}

std::u16string Pair(const std::u16string& from, const std::u16string& to)
{
    return Quoted(from) + u" → " + Quoted(to);
}

std::u16string WordSummary(const WordSettings& word)
{
    switch (word.WordMode) {
    case WordMode::WordsInLine:
        return u"Words: " + Pair(word.OldWord1.empty() ? word.OldWord2 : word.OldWord1,
                                 word.OldWord1.empty() ? word.NewWord2 : word.NewWord1);
    case WordMode::ContentBetween:
        return u"Between " + Quoted(word.BetweenFirst) + u" and " + Quoted(word.BetweenSecond) + u" → " +
               Quoted(word.BetweenNewWord);
    case WordMode::LengthInLine: return u"A length of each line → " + Quoted(word.LengthNewWord);
    case WordMode::WordModeNone: return u"Spaces and control characters";
    }
    return {};
}

std::u16string LineSummary(const LineSettings& line)
{
    switch (line.LineMode) {
    case LineMode::LinesByContent:
        return u"Lines holding " + Quoted(line.LineTerm1.empty() ? line.LineTerm2 : line.LineTerm1);
    case LineMode::LinesByPosition: return u"Lines by position → " + Quoted(FirstOf(line.LineNewText));
    case LineMode::LineModeNone: return u"Empty lines";
    }
    return {};
}

std::u16string TextSummary(const TextSettings& text)
{
    if (text.TextMode == TextMode::ReplaceRangeMode)
        return u"Range from " + Quoted(text.RangeFrom) + u" to " + Quoted(text.RangeTo) + u" → " +
               Quoted(FirstOf(text.NewText));
    return u"Text: " + Pair(FirstOf(text.OldText), FirstOf(text.NewText));
}

std::u16string InsertSummary(const InsertSettings& insert)
{
    const std::u16string what = insert.InsertMode == InsertMode::InsertAtPosition &&
                                        (insert.InsertFrom == InsertFrom::LineHead || insert.InsertFrom == InsertFrom::LineEnd)
                                    ? insert.InsertLineText
                                    : FirstOf(insert.InsertText);
    if (insert.InsertMode == InsertMode::InsertAtWord)
        return u"Insert " + Quoted(what) + (insert.InsertBefore ? u" before " : u" behind ") + Quoted(insert.AnchorWord);
    return u"Insert " + Quoted(what) + u" at a position";
}

QPushButton* Button(const char* name, const char* caption)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

}  // namespace

std::u16string StepSummary(const EditTask& edit)
{
    switch (edit.TaskKind) {
    case TaskKind::Replace:
        switch (edit.ReplaceKind) {
        case ReplaceKind::Word: return WordSummary(edit.word);
        case ReplaceKind::Line: return LineSummary(edit.line);
        case ReplaceKind::Text: return TextSummary(edit.text);
        }
        return {};
    case TaskKind::Insert: return InsertSummary(edit.insert);
    case TaskKind::None: return u"No edit";
    }
    return {};
}

RecipeList::RecipeList(std::function<std::optional<EditTask>()> currentEdit, std::function<void(const EditTask&)> openEdit)
    : currentEdit_(std::move(currentEdit)), openEdit_(std::move(openEdit))
{
    setObjectName("RecipeList");
    List = new QListWidget;
    List->setObjectName("RecipeSteps");
    AddStep = Button("RecipeAddStep", "Add");
    UpdateStep = Button("RecipeUpdateStep", "Update");
    OpenStep = Button("RecipeOpenStep", "Edit");
    MoveUp = Button("RecipeMoveUp", "Up");
    MoveDown = Button("RecipeMoveDown", "Down");
    RemoveStep = Button("RecipeRemoveStep", "Remove");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Two buttons a row keep the list narrow beside the pages.
    grid->addWidget(new QLabel("Recipe:"), 0, 0, 1, 2);
    grid->addWidget(List, 1, 0, 1, 2);
    grid->addWidget(AddStep, 2, 0);
    grid->addWidget(UpdateStep, 2, 1);
    grid->addWidget(OpenStep, 3, 0);
    grid->addWidget(RemoveStep, 3, 1);
    grid->addWidget(MoveUp, 4, 0);
    grid->addWidget(MoveDown, 4, 1);

    connect(AddStep, &QPushButton::clicked, this, [this] {
        if (std::optional<EditTask> edit = currentEdit_()) {
            steps_.push_back({std::move(*edit), true});
            changed(static_cast<int>(steps_.size()) - 1);
        }
    });
    connect(UpdateStep, &QPushButton::clicked, this, [this] {
        const int at = chosen();
        if (at < 0)
            return;
        if (std::optional<EditTask> edit = currentEdit_()) {
            steps_[static_cast<std::size_t>(at)].edit = std::move(*edit);
            changed(at);
        }
    });
    const auto open = [this] {
        if (const int at = chosen(); at >= 0)
            openEdit_(steps_[static_cast<std::size_t>(at)].edit);
    };
    connect(OpenStep, &QPushButton::clicked, this, open);
    connect(List, &QListWidget::itemDoubleClicked, this, open);
    connect(MoveUp, &QPushButton::clicked, this, [this] { move(-1); });
    connect(MoveDown, &QPushButton::clicked, this, [this] { move(1); });
    connect(RemoveStep, &QPushButton::clicked, this, [this] {
        if (const int at = chosen(); at >= 0) {
            steps_.erase(steps_.begin() + at);
            changed(std::min(at, static_cast<int>(steps_.size()) - 1));
        }
    });
    connect(List, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int at = List->row(item);
        if (at < 0 || at >= static_cast<int>(steps_.size()))
            return;
        steps_[static_cast<std::size_t>(at)].Enabled = item->checkState() == Qt::Checked;
        if (changed_)
            changed_();
    });
}

void RecipeList::setSteps(std::vector<RecipeStep> steps)
{
    steps_ = std::move(steps);
    changed(steps_.empty() ? -1 : 0);
}

EditTask RecipeList::withSteps(EditTask task) const
{
    task.Steps = steps_;
    return task;
}

int RecipeList::chosen() const
{
    return List->currentRow() < static_cast<int>(steps_.size()) ? List->currentRow() : -1;
}

void RecipeList::move(int by)
{
    const int at = chosen();
    const int to = at + by;
    if (at < 0 || to < 0 || to >= static_cast<int>(steps_.size()))
        return;
    std::swap(steps_[static_cast<std::size_t>(at)], steps_[static_cast<std::size_t>(to)]);
    changed(to);
}

void RecipeList::changed(int chosen)
{
    showSteps(chosen);
    if (changed_)
        changed_();
}

void RecipeList::showSteps(int chosen)
{
    const QSignalBlocker quiet(List);
    List->clear();
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        auto* item = new QListWidgetItem(QString::number(i + 1) + ". " + QStringOf(StepSummary(steps_[i].edit)), List);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(steps_[i].Enabled ? Qt::Checked : Qt::Unchecked);
    }
    List->setCurrentRow(chosen);
}
