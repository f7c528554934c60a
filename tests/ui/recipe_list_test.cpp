#include "tests/ui/ui_test_registry.h"
#include "ui/pages/recipe_list.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

EditTask Words(const char16_t* oldWord, const char16_t* newWord)
{
    EditTask edit;
    edit.TaskKind = TaskKind::Replace;
    edit.word.OldWord1 = oldWord;
    edit.word.NewWord1 = newWord;
    return edit;
}

}  // namespace

class RecipeListTest : public QObject {
    Q_OBJECT
private slots:
    // Add, update, open, move, switch off and remove, as the run then takes the steps.
    void theStepsAreEditedInTheList()
    {
        EditTask current = Words(u"cat", u"dog");
        std::vector<EditTask> opened;
        int changes = 0;
        RecipeList recipe([&] { return current; }, [&](const EditTask& edit) { opened.push_back(edit); });
        recipe.onChanged([&] { ++changes; });
        QVERIFY(!IsRecipe(recipe.withSteps(EditTask{})));

        recipe.AddStep->click();
        current = Words(u"dog", u"wolf");
        recipe.AddStep->click();
        current.TaskKind = TaskKind::Insert;
        current.insert.InsertText = {u"top"};
        recipe.AddStep->click();
        QCOMPARE(recipe.List->count(), 3);
        QCOMPARE(recipe.List->item(0)->text(), QStringLiteral("1. Words: \"cat\" → \"dog\""));
        QCOMPARE(recipe.List->item(2)->text(), QStringLiteral("3. Insert \"top\" before \"\""));
        QCOMPARE(recipe.List->currentRow(), 2);

        recipe.MoveUp->click();  // the insert goes second
        QCOMPARE(recipe.steps()[1].edit.TaskKind, TaskKind::Insert);
        QCOMPARE(recipe.List->currentRow(), 1);
        recipe.MoveUp->click();
        recipe.MoveUp->click();  // at the top already
        QCOMPARE(recipe.steps()[0].edit.TaskKind, TaskKind::Insert);
        recipe.MoveDown->click();
        QCOMPARE(recipe.steps()[1].edit.TaskKind, TaskKind::Insert);

        recipe.OpenStep->click();
        QCOMPARE(opened.size(), std::size_t(1));
        QCOMPARE(opened[0].insert.InsertText, (std::vector<std::u16string>{u"top"}));
        current = Words(u"emu", u"yak");
        recipe.UpdateStep->click();
        QCOMPARE(recipe.steps()[1].edit.word.OldWord1, std::u16string(u"emu"));
        QCOMPARE(recipe.List->item(1)->text(), QStringLiteral("2. Words: \"emu\" → \"yak\""));

        recipe.List->item(0)->setCheckState(Qt::Unchecked);
        QVERIFY(!recipe.steps()[0].Enabled);
        EditTask task;
        task.save.MakeBackup = false;
        const EditTask run = recipe.withSteps(task);
        QCOMPARE(EditsOf(run).size(), std::size_t(2));
        QVERIFY(!run.save.MakeBackup);

        recipe.List->setCurrentRow(0);
        recipe.RemoveStep->click();
        QCOMPARE(recipe.steps().size(), std::size_t(2));
        QCOMPARE(recipe.steps()[0].edit.word.OldWord1, std::u16string(u"emu"));
        QCOMPARE(recipe.List->item(0)->text(), QStringLiteral("1. Words: \"emu\" → \"yak\""));
        QVERIFY(recipe.List->item(0)->checkState() == Qt::Checked);
        QVERIFY(changes >= 9);

        recipe.setSteps({});
        QCOMPARE(recipe.List->count(), 0);
        recipe.RemoveStep->click();  // nothing chosen: nothing happens
        recipe.UpdateStep->click();
        QVERIFY(recipe.steps().empty());
    }

    void eachPageHasItsSummary()
    {
        EditTask line;
        line.TaskKind = TaskKind::Replace;
        line.ReplaceKind = ReplaceKind::Line;
        line.line.LineTerm2 = u"DRAFT";
        QCOMPARE(StepSummary(line), std::u16string(u"Lines holding \"DRAFT\""));
        EditTask text;
        text.TaskKind = TaskKind::Replace;
        text.ReplaceKind = ReplaceKind::Text;
        text.text.OldText = {u"a", u"b"};
        text.text.NewText = {u"c"};
        QCOMPARE(StepSummary(text), std::u16string(u"Text: \"a …\" → \"c\""));
        QCOMPARE(StepSummary(EditTask{}), std::u16string(u"No edit"));
    }
};

static RegisterUiTest<RecipeListTest> registerRecipeListTest;

#include "recipe_list_test.moc"
