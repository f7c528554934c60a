// The recipe and the presets of the main window, run as the command line runs them.
#include "platform/app_data.h"
#include "records/run_record.h"
#include "run/run_driver.h"
#include "run/status_keeping_sink.h"
#include "taskfile/preset_store.h"
#include "taskfile/task_json.h"
#include "tests/ui/form_fixture.h"
#include "tests/ui/grep_count.h"
#include "tests/ui/ui_test_registry.h"
#include "ui/file_list_model.h"
#include "ui/pages/recipe_list.h"
#include "ui/presets_dialog.h"
#include "ui/review_diff_model.h"
#include "ui/review_window.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTableView>
#include <QTreeWidget>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <random>

namespace {

// Lines of a few words, some of them within others ("catcat", "scatter"), made from a seed.
QByteArray Generated(unsigned seed)
{
    std::mt19937 random(seed);
    const std::vector<const char*> words = {"cat", "emu", "catcat", "scatter", "dog", "c", "at", " ", "Emu"};
    QByteArray text;
    for (int line = 5 + static_cast<int>(random() % 40); line > 0; --line) {
        for (int word = static_cast<int>(random() % 12); word > 0; --word)
            text += words[random() % words.size()];
        text += "\n";
    }
    return text;
}

// A window with its data folder, whose list holds generated files of a folder of their own.
struct RecipeFixture : FormFixture {
    RecipeFixture() : FormFixture(nullptr, true)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!form->AppDataFolder.empty(), 5000);
        form->saveOptions->Edit44->setText(folder.filePath(QStringLiteral("Backups")));
    }
    std::vector<std::string> writeFiles(const QString& subfolder, int count)
    {
        QDir(folder.path()).mkpath(subfolder);
        std::vector<std::string> written;
        for (int i = 0; i < count; ++i)
            written.push_back(writeFile(subfolder + QStringLiteral("/f%1.txt").arg(i), Generated(40 + i)));
        return written;
    }
    void list(const std::vector<std::string>& paths)
    {
        form->listModel().clear();
        for (const std::string& path : paths)
            form->AddFile(path);
    }
    void chooseWords(const char* oldWord, const char* newWord)
    {
        FormFixture::chooseWords(oldWord, newWord);
        form->wordPage->WordMatchOptions.MatchCase->setChecked(true);
    }
    void run()
    {
        click(form->SpeedButton1);
        QVERIFY(waitIdle());
    }
    QStringList filesIn(const QString& subfolder) const
    {
        return QDir(folder.filePath(subfolder)).entryList(QDir::Files, QDir::Name);
    }
    int backups() const
    {
        int count = 0;
        for (QDirIterator each(folder.filePath(QStringLiteral("Backups")), QDir::Files, QDirIterator::Subdirectories);
             each.hasNext(); each.next())
            ++count;
        return count;
    }
    QDir runs() const { return QDir(QString::fromStdString(RunsFolderOf(form->AppDataFolder))); }
    // The records the window's runs have left, oldest first.
    QStringList records() const { return runs().entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name); }
    RecipeList& recipe() { return *form->recipeList; }
    PresetsDialog* openPresets()
    {
        click(form->PresetsButton);
        return form->presetsDialog();
    }
};

}  // namespace

class RecipeWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Steps that build on each other: one read, one backup and one record entry per file, and
    // the bytes of their runs one after another.
    void aRecipeRunsOnceAndGivesTheBytesOfItsStepsInTurn()
    {
        RecipeFixture f;
        const std::vector<std::string> once = f.writeFiles(QStringLiteral("once"), 4);
        const std::vector<std::string> turns = f.writeFiles(QStringLiteral("turns"), 4);
        f.list(once);
        f.chooseWords("cat", "dog");
        FormFixture::click(f.recipe().AddStep);
        f.chooseText("dog", "wolf\nwolf");
        FormFixture::click(f.recipe().AddStep);
        QCOMPARE(f.form->StatusPanel->text(),
                 QStringLiteral("Recipe: 2 steps: Run, Review and Preview make them in turn"));
        QCOMPARE(f.form->SpeedButton1->text().remove(u'&'), QStringLiteral("Run"));
        // The page now holds something else: the recipe is what runs.
        f.chooseText("emu", "never");
        f.run();
        QCOMPARE(f.backups(), 4);
        QCOMPARE(f.records().size(), 1);
        std::string reason;
        const std::optional<RunRecord> record =
            ReadRunRecord(f.localFiles, f.runs().filePath(f.records().front()).toStdString(), reason);
        QVERIFY2(record, reason.c_str());
        QCOMPARE(record->entries.size(), std::size_t(4));
        QVERIFY(f.form->ReplacementsPanel->text().endsWith(QStringLiteral("in 4 files by a recipe of 2 steps")));

        // The same edits as two runs of their own, after the recipe's steps are removed.
        f.recipe().List->setCurrentRow(0);
        FormFixture::click(f.recipe().RemoveStep);
        FormFixture::click(f.recipe().RemoveStep);
        QVERIFY(f.recipe().steps().empty());
        QCOMPARE(f.form->SpeedButton1->text().remove(u'&'), QStringLiteral("Replace"));
        f.list(turns);
        f.chooseWords("cat", "dog");
        f.run();
        f.chooseText("dog", "wolf\nwolf");
        f.run();
        QCOMPARE(f.records().size(), 3);
        for (std::size_t i = 0; i < once.size(); ++i) {
            QCOMPARE(FormFixture::readFile(once[i]), FormFixture::readFile(turns[i]));
            QVERIFY(FormFixture::readFile(once[i]).contains("wolf\nwolf"));
            QVERIFY(!FormFixture::readFile(once[i]).contains("cat"));
        }
    }

    // A step switched off is passed over by the run; with every step off nothing runs.
    void aStepSwitchedOffIsPassedOver()
    {
        RecipeFixture f;
        const std::vector<std::string> paths = f.writeFiles(QStringLiteral("files"), 2);
        const QByteArray before = FormFixture::readFile(paths[0]);
        f.list(paths);
        f.chooseWords("cat", "dog");
        FormFixture::click(f.recipe().AddStep);
        f.chooseWords("emu", "yak");
        FormFixture::click(f.recipe().AddStep);
        f.recipe().List->item(0)->setCheckState(Qt::Unchecked);
        QCOMPARE(f.form->StatusPanel->text(),
                 QStringLiteral("Recipe: 2 steps, 1 off: Run, Review and Preview make them in turn"));
        f.recipe().List->item(1)->setCheckState(Qt::Unchecked);
        f.dialogs.shown.clear();
        FormFixture::click(f.form->SpeedButton1);
        QVERIFY(f.waitIdle());
        QCOMPARE(f.dialogs.shown.size(), std::size_t(1));
        QVERIFY(f.dialogs.shown[0].text.starts_with("Every step of the recipe is switched off"));
        QCOMPARE(FormFixture::readFile(paths[0]), before);

        f.recipe().List->item(1)->setCheckState(Qt::Checked);
        f.chooseWords("at", "AT");  // the page's own edit is not made either
        f.run();
        QByteArray expected = before;
        expected.replace("emu", "yak");
        QCOMPARE(FormFixture::readFile(paths[0]), expected);
        QVERIFY(FormFixture::readFile(paths[0]).contains("cat"));
        QVERIFY(f.form->ReplacementsPanel->text().endsWith(QStringLiteral("by a recipe of 1 step")));
    }

    // Edit opens the step's page with its settings; Update puts the pages' edit in its place.
    void aStepOpensInItsPage()
    {
        RecipeFixture f;
        FormFixture::click(f.recipe().AddStep);  // no task chosen yet
        QVERIFY(f.recipe().steps().empty());
        QCOMPARE(f.dialogs.shown.size(), std::size_t(1));
        f.chooseWords("cat", "dog");
        FormFixture::click(f.recipe().AddStep);
        f.chooseText("emu", "yak");
        FormFixture::click(f.recipe().AddStep);
        f.recipe().List->setCurrentRow(0);
        f.form->wordPage->Edit8->setText(QStringLiteral("changed since"));
        FormFixture::click(f.recipe().OpenStep);
        QCOMPARE(f.form->PageControl1->currentIndex(), 1);
        QCOMPARE(f.form->PageControl2->currentIndex(), 0);
        QCOMPARE(f.form->wordPage->Edit8->text(), QStringLiteral("cat"));
        QCOMPARE(f.form->wordPage->Edit15->text(), QStringLiteral("dog"));
        f.recipe().List->setCurrentRow(1);
        FormFixture::click(f.recipe().OpenStep);
        QCOMPARE(f.form->PageControl2->currentIndex(), 2);
        QCOMPARE(f.form->textPage->RichEdit2->toPlainText(), QStringLiteral("emu"));
        f.form->textPage->RichEdit4->setPlainText(QStringLiteral("ox"));
        FormFixture::click(f.recipe().UpdateStep);
        QCOMPARE(f.recipe().steps()[1].edit.text.NewText, std::vector<std::u16string>{u"ox"});
        const std::optional<EditTask> task = f.form->readTaskOrSay();
        QVERIFY(task && IsRecipe(*task));
        QCOMPARE(task->Steps[0].edit.word.OldWord1, std::u16string(u"cat"));
    }

    // Review and Preview make the recipe's steps too, not the page's edit; a preview writes its
    // result beside the file and the file stays as it was.
    void reviewAndPreviewMakeTheRecipe()
    {
        RecipeFixture f;
        const std::string matched = f.writeFile(QStringLiteral("a.txt"), "a cat here\n");
        const std::string other = f.writeFile(QStringLiteral("b.txt"), "only owls\n");
        f.list({matched, other});
        f.chooseWords("cat", "dog");
        FormFixture::click(f.recipe().AddStep);
        f.chooseWords("dog", "wolf");
        FormFixture::click(f.recipe().AddStep);
        f.chooseWords("owl", "hawk");  // would change the other file alone
        FormFixture::click(f.form->SpeedButtonReview);
        QVERIFY(f.waitIdle());
        QVERIFY2(f.form->StatusPanel->text().startsWith(QStringLiteral("Review: 1 of the checked files would change")),
                 qPrintable(f.form->StatusPanel->text()));
        QVERIFY(f.form->reviewWindow());
        f.form->reviewWindow()->close();

        FormFixture::click(f.form->SpeedButton3);
        QVERIFY(f.waitIdle());
        QCOMPARE(f.shell.launches.size(), std::size_t(1));
        QCOMPARE(FormFixture::readFile(f.shell.launches[0].second), QByteArray("a wolf here\n"));
        QCOMPARE(FormFixture::readFile(matched), QByteArray("a cat here\n"));
        QCOMPARE(FormFixture::readFile(other), QByteArray("only owls\n"));
    }

    // A recipe's review with one of a file's two changes skipped: the report's row counts each
    // step's replacements of the change written, grep's count before less its count after.
    void aPartlyAppliedRecipeCountsEachStepOfWhatWasWritten()
    {
#ifdef _WIN32
        QSKIP("grep is the oracle");
#endif
        RecipeFixture f;
        const std::string path =
            f.writeFile(QStringLiteral("two.txt"), "cat emu cat emu emu\nx\nx\nx\nx\nx\nx\nx\nemu cat\n");
        f.list({path});
        f.chooseWords("cat", "ox");
        FormFixture::click(f.recipe().AddStep);
        f.chooseText("emu", "yak");
        f.form->textPage->CheckBoxEveryOccurrence->setChecked(true);
        FormFixture::click(f.recipe().AddStep);
        const std::size_t cats = GrepCount("", "cat", path), emus = GrepCount("", "emu", path);
        FormFixture::click(f.form->SpeedButtonReview);
        QVERIFY(f.waitIdle());
        ReviewWindow* window = f.form->reviewWindow();
        QVERIFY(window);
        window->FileTree->setCurrentItem(window->FileTree->topLevelItem(0));
        QAbstractItemModel* model = window->DiffView->model();
        int second = -1;
        for (int row = 0; row < model->rowCount() && second < 0; ++row)
            if (model->index(row, DiffModel::TextColumn).data().toString() == QStringLiteral("-emu cat"))
                second = row;
        QVERIFY(second > 0);
        QVERIFY(model->setData(model->index(second, DiffModel::CheckColumn), Qt::Unchecked, Qt::CheckStateRole));
        FormFixture::click(window->ApplyButton);
        QVERIFY(f.waitIdle());
        QCOMPARE(FormFixture::readFile(path), QByteArray("ox yak ox yak yak\nx\nx\nx\nx\nx\nx\nx\nemu cat\n"));

        const std::string report = f.path(QStringLiteral("report.json"));
        f.dialogs.savePaths.push_back(report);
        FormFixture::click(f.form->SpeedButtonSaveReport);
        const nlohmann::json json = nlohmann::json::parse(FormFixture::readFile(report).toStdString());
        const nlohmann::json& row = json["rows"].at(0);
        const std::size_t oxen = cats - GrepCount("", "cat", path), yaks = emus - GrepCount("", "emu", path);
        QVERIFY2(row["stepReplacements"] == nlohmann::json::array({oxen, yaks}), row.dump().c_str());
        QCOMPARE(row["replacements"].get<std::size_t>(), oxen + yaks);
        QCOMPARE(f.form->ReplacementsPanel->text(),
                 QStringLiteral("%1 replacements in 1 file by a recipe of 2 steps").arg(oxen + yaks));
    }

    // Each changed row of the window's report counts each step's replacements as grep finds them.
    void theReportCountsEachStepAsGrepDoes()
    {
#ifdef _WIN32
        QSKIP("grep is the oracle");
#endif
        RecipeFixture f;
        const std::vector<std::string> paths = f.writeFiles(QStringLiteral("files"), 6);
        f.list(paths);
        f.chooseWords("cat", "ox");
        FormFixture::click(f.recipe().AddStep);
        f.chooseWords("scatter", "never");  // no match is left once "cat" is gone
        FormFixture::click(f.recipe().AddStep);
        f.recipe().List->item(1)->setCheckState(Qt::Unchecked);
        f.chooseText("emu", "yak");
        f.form->textPage->TextMatchOptions.MatchCase->setChecked(false);  // "Emu" as well
        f.form->textPage->CheckBoxEveryOccurrence->setChecked(true);
        FormFixture::click(f.recipe().AddStep);
        std::map<std::string, nlohmann::json> expected;
        std::size_t total = 0;
        for (const std::string& path : paths) {
            const std::size_t cats = GrepCount("", "cat", path), emus = GrepCount("i", "emu", path);
            total += cats + emus;
            if (cats + emus > 0)
                expected[path] = nlohmann::json::array({cats, nullptr, emus});
        }
        QVERIFY(!expected.empty());
        f.run();
        const std::string report = f.path(QStringLiteral("report.json"));
        f.dialogs.savePaths.push_back(report);
        FormFixture::click(f.form->SpeedButtonSaveReport);
        const nlohmann::json json = nlohmann::json::parse(FormFixture::readFile(report).toStdString());
        QCOMPARE(json["task"]["Steps"].get<int>(), 3);
        QCOMPARE(json["task"]["StepsOn"].get<int>(), 2);
        QVERIFY(!json["task"].contains("TaskKind"));
        std::map<std::string, nlohmann::json> counted;
        for (const nlohmann::json& row : json["rows"])
            if (row.contains("stepReplacements"))
                counted[row["path"].get<std::string>()] = row["stepReplacements"];
        QVERIFY2(counted == expected, (nlohmann::json(counted).dump() + " against " + nlohmann::json(expected).dump()).c_str());
        QCOMPARE(f.form->ReplacementsPanel->text(),
                 QStringLiteral("%1 replacements in %2 files by a recipe of 2 steps").arg(total).arg(expected.size()));
    }
};

static RegisterUiTest<RecipeWindowTest> registerRecipeWindowTest;

#include "recipe_window_test.moc"
