// The presets of the main window: kept as task files the command line runs as they are.
#include "platform/app_data.h"
#include "run/run_driver.h"
#include "run/status_keeping_sink.h"
#include "taskfile/preset_store.h"
#include "taskfile/task_json.h"
#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"
#include "ui/file_list_model.h"
#include "ui/pages/recipe_list.h"
#include "ui/presets_dialog.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QByteArray kText = "the cat and the emu\ncatcat scatter\nno match\nEmu cat\n";

struct PresetsFixture : FormFixture {
    PresetsFixture() : FormFixture(nullptr, true)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!form->AppDataFolder.empty(), 5000);
        form->saveOptions->Edit44->setText(folder.filePath(QStringLiteral("Backups")));
    }
    // A two-step recipe whose second step builds on the first, with a third switched off.
    void buildRecipe()
    {
        chooseWords("cat", "dog");
        click(form->recipeList->AddStep);
        chooseText("dog", "wolf\nwolf");
        click(form->recipeList->AddStep);
        chooseWords("emu", "never");
        click(form->recipeList->AddStep);
        form->recipeList->List->item(2)->setCheckState(Qt::Unchecked);
    }
    PresetsDialog& presets()
    {
        click(form->PresetsButton);
        PresetsDialog* dialog = form->presetsDialog();
        if (!dialog)
            qFatal("the presets dialog did not open");
        return *dialog;
    }
    void save(PresetsDialog& dialog, const char* name)
    {
        dialog.NameBox->setText(QString::fromUtf8(name));
        click(dialog.SaveButton);
    }
    static void choose(PresetsDialog& dialog, const char* name)
    {
        const QList<QListWidgetItem*> found = dialog.List->findItems(QString::fromUtf8(name), Qt::MatchExactly);
        if (!found.isEmpty())
            dialog.List->setCurrentItem(found.front());
    }
    static QStringList listed(const PresetsDialog& dialog)
    {
        QStringList names;
        for (int row = 0; row < dialog.List->count(); ++row)
            names << dialog.List->item(row)->text();
        return names;
    }
    std::string presetPath(const char* name) const
    {
        return PresetsFolderOf(form->AppDataFolder) + name + ".json";
    }
    void run(const std::vector<std::string>& paths)
    {
        form->listModel().clear();
        for (const std::string& path : paths)
            form->AddFile(path);
        click(form->SpeedButton1);
        QVERIFY(waitIdle());
    }
};

}  // namespace

class PresetsWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Save, list, load, rename, delete, export and import, each as the user meets it.
    void aPresetGoesThroughEveryCommand()
    {
        PresetsFixture f;
        f.buildRecipe();
        const std::string recipeJson = WriteTaskJson(*f.form->readTaskOrSay());
        PresetsDialog& dialog = f.presets();
        QVERIFY(PresetsFixture::listed(dialog).isEmpty());
        f.save(dialog, "Fernwood fixes");
        QCOMPARE(PresetsFixture::listed(dialog), QStringList{QStringLiteral("Fernwood fixes")});
        QCOMPARE(FormFixture::readFile(f.presetPath("Fernwood fixes")).toStdString(), recipeJson);

        // The pages' edit alone, once the recipe is cleared.
        f.form->recipeList->setSteps({});
        f.chooseWords("owl", "hawk");
        f.save(dialog, "single");
        QCOMPARE(PresetsFixture::listed(dialog), (QStringList{"Fernwood fixes", "single"}));
        QVERIFY(!ReadTaskJson(FormFixture::readFile(f.presetPath("single")).toStdString(), "").Steps.size());

        // A name in use is replaced only once the user says so.
        f.chooseWords("owl", "other");
        f.dialogs.answers = {false};
        f.save(dialog, "single");
        QCOMPARE(f.dialogs.shown.back().text, std::string("A preset named \"single\" exists already. Replace it?"));
        QVERIFY(FormFixture::readFile(f.presetPath("single")).contains("hawk"));
        f.dialogs.answers = {true};
        f.save(dialog, "single");
        QVERIFY(FormFixture::readFile(f.presetPath("single")).contains("other"));

        // A bad name is told and saves nothing.
        const std::size_t shown = f.dialogs.shown.size();
        f.save(dialog, "a/b");
        QCOMPARE(f.dialogs.shown.size(), shown + 1);
        QVERIFY(f.dialogs.shown.back().text.find("cannot hold") != std::string::npos);
        QCOMPARE(PresetsFixture::listed(dialog).size(), 2);

        // Loading a recipe over the pages' edit: the recipe and its first step's page show it.
        f.chooseText("unrelated", "text");
        PresetsFixture::choose(dialog, "Fernwood fixes");
        FormFixture::click(dialog.LoadButton);
        QCOMPARE(f.form->recipeList->steps().size(), std::size_t(3));
        QVERIFY(!f.form->recipeList->steps()[2].Enabled);
        QCOMPARE(f.form->recipeList->List->item(1)->text(), QStringLiteral("2. Text: \"dog\" → \"wolf …\""));
        QCOMPARE(f.form->PageControl2->currentIndex(), 0);
        QCOMPARE(f.form->wordPage->Edit8->text(), QStringLiteral("cat"));
        QCOMPARE(WriteTaskJson(*f.form->readTaskOrSay()), recipeJson);
        QTRY_VERIFY(!f.form->presetsDialog());  // a load closes the dialog

        // Loading one edit over a recipe asks first; No keeps the recipe.
        PresetsDialog& again = f.presets();
        PresetsFixture::choose(again, "single");
        f.dialogs.answers = {false};
        FormFixture::click(again.LoadButton);
        QCOMPARE(f.form->recipeList->steps().size(), std::size_t(3));
        QVERIFY(f.form->presetsDialog());
        f.dialogs.answers = {true};
        FormFixture::click(again.LoadButton);
        QVERIFY(f.form->recipeList->steps().empty());
        QCOMPARE(f.form->wordPage->Edit15->text(), QStringLiteral("other"));

        PresetsDialog& third = f.presets();
        PresetsFixture::choose(third, "single");
        third.NameBox->setText(QStringLiteral("Fernwood fixes"));
        f.dialogs.answers = {false};
        FormFixture::click(third.RenameButton);  // over another preset: asked, and kept
        QCOMPARE(PresetsFixture::listed(third), (QStringList{"Fernwood fixes", "single"}));
        third.NameBox->setText(QStringLiteral("owls"));
        FormFixture::click(third.RenameButton);
        QCOMPARE(PresetsFixture::listed(third), (QStringList{"Fernwood fixes", "owls"}));
        QCOMPARE(third.List->currentItem()->text(), QStringLiteral("owls"));

        const std::string exported = f.path(QStringLiteral("exported.json"));
        f.dialogs.savePaths = {exported};
        PresetsFixture::choose(third, "Fernwood fixes");
        FormFixture::click(third.ExportButton);
        QCOMPARE(FormFixture::readFile(exported).toStdString(), recipeJson);

        f.dialogs.answers = {false};
        FormFixture::click(third.DeleteButton);
        QCOMPARE(PresetsFixture::listed(third).size(), 2);
        f.dialogs.answers = {true};
        FormFixture::click(third.DeleteButton);
        QCOMPARE(PresetsFixture::listed(third), QStringList{QStringLiteral("owls")});
        QVERIFY(!QFile::exists(QString::fromStdString(f.presetPath("Fernwood fixes"))));

        f.dialogs.chosenFiles = {{exported}};
        FormFixture::click(third.ImportButton);
        QCOMPARE(PresetsFixture::listed(third), (QStringList{"exported", "owls"}));
        QCOMPARE(FormFixture::readFile(f.presetPath("exported")).toStdString(), recipeJson);
    }

    // A preset spoilt outside the program, or a file that is no task, is told and changes nothing.
    void aFileThatIsNoTaskIsToldAndChangesNothing()
    {
        PresetsFixture f;
        f.buildRecipe();
        for (int step = 0; step < 3; ++step)
            f.form->recipeList->List->item(step)->setCheckState(Qt::Unchecked);
        PresetsDialog& dialog = f.presets();
        f.save(dialog, "good");  // every step off: kept all the same
        QVERIFY(QFile::exists(QString::fromStdString(f.presetPath("good"))));
        QFile spoilt(QString::fromStdString(f.presetPath("spoilt")));
        QVERIFY(spoilt.open(QIODevice::WriteOnly));
        spoilt.write(R"({"TaskKind": "Replace", "OldWord1": 3})");
        spoilt.close();
        const std::string notTask = f.writeFile(QStringLiteral("notes.json"), "these are notes");
        f.dialogs.chosenFiles = {{notTask}};
        FormFixture::click(dialog.ImportButton);
        QVERIFY(f.dialogs.shown.back().text.find("is not a task file") != std::string::npos);
        QVERIFY(f.dialogs.shown.back().text.find("notes.json") != std::string::npos);

        dialog.List->clear();  // shown again by the next change
        f.save(dialog, "good2");
        QCOMPARE(PresetsFixture::listed(dialog), (QStringList{"good", "good2", "spoilt"}));
        PresetsFixture::choose(dialog, "spoilt");
        FormFixture::click(dialog.LoadButton);
        QVERIFY(f.dialogs.shown.back().text.find("\"spoilt\"") != std::string::npos);
        QVERIFY(f.dialogs.shown.back().text.find("OldWord1") != std::string::npos);
        QCOMPARE(f.form->recipeList->steps().size(), std::size_t(3));
        QVERIFY(f.form->presetsDialog());
    }

    // The preset file the window saves runs in the command line as the window runs it: read
    // as --task reads it and run in this process, and run by quenbrook-cli itself.
    void aSavedPresetRunsTheSameInTheCommandLine()
    {
        PresetsFixture f;
        QDir(f.folder.path()).mkpath(QStringLiteral("window"));
        QDir(f.folder.path()).mkpath(QStringLiteral("engine"));
        QDir(f.folder.path()).mkpath(QStringLiteral("program"));
        const auto files = [&](const char* subfolder) {
            std::vector<std::string> paths;
            for (int i = 0; i < 3; ++i)
                paths.push_back(f.writeFile(QStringLiteral("%1/f%2.txt").arg(subfolder).arg(i), kText.repeated(i + 1)));
            return paths;
        };
        const std::vector<std::string> window = files("window"), engine = files("engine"), program = files("program");
        f.buildRecipe();
        f.save(f.presets(), "recipe");
        f.form->presetsDialog()->close();
        f.run(window);
        // Each copy of the text holds 5 cats and 3 lines the second step finds a dog in (it
        // replaces the first of a line); the files hold 1, 2 and 3 copies.
        QCOMPARE(f.form->ReplacementsPanel->text(), QStringLiteral("48 replacements in 3 files by a recipe of 2 steps"));

        const std::string preset = FormFixture::readFile(f.presetPath("recipe")).toStdString();
        const EditTask task = ReadTaskJson(preset, BackupsFolderOf(f.form->AppDataFolder));
        FileList list;
        for (const std::string& path : engine)
            list.AddFile(path);
        RunSink quiet;
        StatusKeepingSink statuses(quiet, list);
        RunDriver driver(f.localFiles, statuses, [] { return std::string("14/12/2026"); });
        QVERIFY(!driver.run(list, task, {}).refused);

        QProcess cli;
        QStringList arguments{QStringLiteral("--task"), QString::fromStdString(f.presetPath("recipe"))};
        for (const std::string& path : program)
            arguments << QString::fromStdString(path);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), f.folder.filePath(QStringLiteral("cli-data")));
        environment.insert(QStringLiteral("APPDATA"), f.folder.filePath(QStringLiteral("cli-data")));
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(QUENBROOK_CLI), arguments);
        QVERIFY(cli.waitForFinished(20000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());

        for (std::size_t i = 0; i < window.size(); ++i) {
            const QByteArray edited = FormFixture::readFile(window[i]);
            QVERIFY(edited.contains("wolf\nwolf") && !edited.contains("cat") && edited.contains("emu"));
            QCOMPARE(FormFixture::readFile(engine[i]), edited);
            QCOMPARE(FormFixture::readFile(program[i]), edited);
        }
    }
};

static RegisterUiTest<PresetsWindowTest> registerPresetsWindowTest;

#include "presets_window_test.moc"
