#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

namespace {

// Compared as a whole string, including the space after the line break, so a change to the
// window's wording has to be repeated here.
const std::string kNoBackupQuestion = "Do you confirm no backup?\n (If no backup, you can't recover a changed file)";

// Expects a folder without a trailing separator and adds one unconditionally: "/tmp/Out" gives
// "/tmp/Out/", but "/" would give "//". The case that chooses a root therefore builds its expected
// text itself.
QString WithSeparator(const QString& folder) { return QDir::toNativeSeparators(folder) + QDir::separator(); }

// Which of the rows and boxes that follow "Cover original file " are shown.
struct SaveRows {
    // The two constants below fill these fields by position, so adding or moving a field means
    // changing both.
    bool results;
    bool backup;
    bool backupBox;
    bool subfolders;
    bool renameConflict;
};

void CheckRows(const TForm1& w, const SaveRows& expected, const char* when)
{
    QVERIFY2(w.saveOptions->Panel3->isVisible() == expected.results, when);
    QVERIFY2(w.saveOptions->Panel11->isVisible() == expected.backup, when);
    QVERIFY2(w.saveOptions->CheckBox4->isVisible() == expected.backupBox, when);
    QVERIFY2(w.saveOptions->CheckBox6->isVisible() == expected.subfolders, when);
    QVERIFY2(w.saveOptions->CheckBox7->isVisible() == expected.renameConflict, when);
}

constexpr SaveRows kOverwriteRows{false, true, true, false, false};
// Every flag is the opposite of kOverwriteRows, so a change of CheckBox11 has to switch all five
// widgets.
constexpr SaveRows kResultsRows{true, false, false, true, true};

}  // namespace

class SaveOptionsTest : public QObject {
    Q_OBJECT
private slots:
    void keepFormatIsTheRememberedDefaultAndExcludesUnicode()
    {
        FormFixture f;
        TForm1& w = *f.form;
        QVERIFY(w.saveOptions->CheckBoxKeepFormat->isChecked());
        QVERIFY(!w.saveOptions->CheckBox10->isChecked() && !w.saveOptions->CheckBox10->isEnabled());
        QVERIFY(!w.saveOptions->CheckBoxKeepFormat->toolTip().isEmpty());
        QVERIFY(w.ReadEditTask().save.Form == SaveForm::KeepFormat);

        FormFixture::click(w.saveOptions->CheckBoxKeepFormat);
        QVERIFY(w.saveOptions->CheckBox10->isEnabled());
        FormFixture::click(w.saveOptions->CheckBox10);
        EditTask task = w.ReadEditTask();
        QVERIFY(task.save.Form == SaveForm::Unicode);
        QCOMPARE(f.settings.values["KeepFormat"], std::string("0"));

        const auto restarted = f.makeForm(f.localFiles);
        QVERIFY(!restarted->saveOptions->CheckBoxKeepFormat->isChecked()
                && restarted->saveOptions->CheckBox10->isEnabled());

        FormFixture::click(w.saveOptions->CheckBoxKeepFormat);
        task = w.ReadEditTask();
        QVERIFY2(task.save.Form == SaveForm::KeepFormat && !w.saveOptions->CheckBox10->isChecked(), "checking it clears Unicode");
        QCOMPARE(f.settings.values["KeepFormat"], std::string("1"));
    }

    void theEncodingListGivesTheTasksEncoding()
    {
        FormFixture f;
        TForm1& w = *f.form;
        QVERIFY(w.ReadEditTask().save.Encoding == EncodingChoice{});
        QCOMPARE(w.saveOptions->ComboBoxEncoding->count(), static_cast<int>(kNamedEncodings.size()) + 2);
        w.saveOptions->ComboBoxEncoding->setCurrentIndex(1);
        QVERIFY(w.ReadEditTask().save.Encoding.rule == EncodingRule::Utf8);
        for (const char* name : {"windows-1250", "EUC-KR"}) {
            w.saveOptions->ComboBoxEncoding->setCurrentText(name);
            const EncodingChoice chosen = w.ReadEditTask().save.Encoding;
            QVERIFY(chosen.rule == EncodingRule::Named && chosen.name == name);
        }
    }

    void theEncodingChoiceIsKeptBetweenStarts()
    {
        FormFixture f;
        QVERIFY(f.form->ReadEditTask().save.Encoding == EncodingChoice{});
        f.form->saveOptions->ComboBoxEncoding->setCurrentText("KOI8-R");
        const auto restarted = f.makeForm(f.localFiles);
        const EncodingChoice kept = restarted->ReadEditTask().save.Encoding;
        QVERIFY(kept.rule == EncodingRule::Named && kept.name == "KOI8-R");
        restarted->saveOptions->ComboBoxEncoding->setCurrentIndex(1);
        QVERIFY(f.makeForm(f.localFiles)->ReadEditTask().save.Encoding.rule == EncodingRule::Utf8);
        f.settings.values["UnmarkedEncoding"] = "no such encoding";
        QVERIFY(f.makeForm(f.localFiles)->ReadEditTask().save.Encoding == EncodingChoice{});
    }

    void clearingCoverWithAnEmptyResultsBoxOpensTheChooserAtOnce()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.folders.answer = QDir::toNativeSeparators(f.folder.filePath(QStringLiteral("Out"))).toStdString();
        FormFixture::click(w.saveOptions->CheckBox11);
        QCOMPARE(f.folders.titles, std::vector<std::string>{"Select a folder to save result"});
        QCOMPARE(w.saveOptions->Edit1->text(), WithSeparator(f.folder.filePath(QStringLiteral("Out"))));
        QCOMPARE(w.saveOptions->Edit1->toolTip(), w.saveOptions->Edit1->text());
        QVERIFY(!w.saveOptions->CheckBox11->isChecked());
        CheckRows(w, kResultsRows, "after the chooser");
        QVERIFY(w.saveOptions->CheckBox4->isChecked());  // hidden, its state kept
    }

    void clearingCoverWithAResultsFolderOrACancelledChooser()
    {
        struct Case {
            const char* name;
            QString resultsBox;
            std::string chooserAnswer;
            std::size_t chooserShown;
        };
        const std::vector<Case> cases = {
            {"results box filled: no chooser", QStringLiteral("/srv/out/"), "/elsewhere", 0},
            {"chooser cancelled: rows switch all the same", QString(), "", 1},
        };
        for (const Case& c : cases) {
            FormFixture f;
            TForm1& w = *f.form;
            w.saveOptions->Edit1->setText(c.resultsBox);
            f.folders.answer = c.chooserAnswer;
            FormFixture::click(w.saveOptions->CheckBox11);
            QVERIFY2(f.folders.titles.size() == c.chooserShown, c.name);
            QVERIFY2(w.saveOptions->Edit1->text() == c.resultsBox, c.name);
            QVERIFY2(!w.saveOptions->CheckBox11->isChecked(), c.name);
            CheckRows(w, kResultsRows, c.name);
        }
    }

    void choosingAResultsFolderClearsCover()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.folders.answer = QDir::rootPath().toStdString();
        w.saveOptions->BitBtn2Click();
        QCOMPARE(w.saveOptions->Edit1->text(), QString(QDir::separator()));  // a root keeps its one separator
        QVERIFY(!w.saveOptions->CheckBox11->isChecked());
        CheckRows(w, kResultsRows, "chosen while cover was checked");
        QCOMPARE(f.folders.titles.size(), std::size_t(1));  // the box was no longer empty

        f.folders.answer.clear();
        FormFixture::click(w.saveOptions->BitBtn2);
        QCOMPARE(w.saveOptions->Edit1->text(), QString(QDir::separator()));
    }

    void clearingBackupAsksWithNoAsTheDefault_data()
    {
        QTest::addColumn<bool>("answerYes");
        QTest::newRow("No keeps the backup") << false;
        QTest::newRow("Yes hides the backup row") << true;
    }
    void clearingBackupAsksWithNoAsTheDefault()
    {
        QFETCH(bool, answerYes);
        FormFixture f;
        TForm1& w = *f.form;
        f.dialogs.answers.push_back(answerYes);
        FormFixture::click(w.saveOptions->CheckBox4);
        QCOMPARE(f.dialogs.shown.size(), std::size_t(1));
        QCOMPARE(f.dialogs.shown[0].kind, std::string("yesno"));
        QCOMPARE(f.dialogs.shown[0].title, std::string("Confirmation"));
        QCOMPARE(f.dialogs.shown[0].text, kNoBackupQuestion);
        QVERIFY(f.dialogs.shown[0].defaultNo);
        QCOMPARE(f.dialogs.icons[0], MessageIcon::Warning);
        QCOMPARE(w.saveOptions->CheckBox4->isChecked(), !answerYes);
        QCOMPARE(w.saveOptions->Panel11->isVisible(), !answerYes);

        if (answerYes) {
            FormFixture::click(w.saveOptions->CheckBox4);  // checking again asks nothing
            QVERIFY(w.saveOptions->CheckBox4->isChecked() && w.saveOptions->Panel11->isVisible());
            QCOMPARE(f.dialogs.shown.size(), std::size_t(1));
        }
    }

    void checkingCoverAgainChecksBackupWhateverItWas()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.dialogs.answers.push_back(true);
        FormFixture::click(w.saveOptions->CheckBox4);
        QVERIFY(!w.saveOptions->CheckBox4->isChecked() && !w.saveOptions->Panel11->isVisible());

        w.saveOptions->Edit1->setText(QStringLiteral("/srv/out/"));
        FormFixture::click(w.saveOptions->CheckBox11);
        CheckRows(w, kResultsRows, "cover cleared");
        QVERIFY(!w.saveOptions->CheckBox4->isChecked());

        FormFixture::click(w.saveOptions->CheckBox11);
        CheckRows(w, kOverwriteRows, "cover checked again");
        QVERIFY(w.saveOptions->CheckBox4->isChecked());
        QCOMPARE(f.dialogs.shown.size(), std::size_t(1));
    }

    void choosingABackupFolderChangesOnlyItsBox()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.folders.answer = QDir::toNativeSeparators(f.folder.path()).toStdString();
        FormFixture::click(w.saveOptions->BitBtn1);
        QCOMPARE(f.folders.titles, std::vector<std::string>{"Select a folder to backup files"});
        QCOMPARE(w.saveOptions->Edit44->text(), WithSeparator(f.folder.path()));
        QCOMPARE(w.saveOptions->Edit44->toolTip(), w.saveOptions->Edit44->text());
        QVERIFY(w.saveOptions->CheckBox11->isChecked() && w.saveOptions->CheckBox4->isChecked());
        QVERIFY(w.saveOptions->Edit1->text().isEmpty());

        f.folders.answer.clear();
        FormFixture::click(w.saveOptions->BitBtn1);
        QCOMPARE(w.saveOptions->Edit44->text(), WithSeparator(f.folder.path()));
    }

    void openButtonsOpenAnExistingFolderOrSaySoThereIsNone()
    {
        struct Case {
            const char* name;
            QLineEdit* SaveOptions::*box;
            QToolButton* SaveOptions::*button;
            const char* missingMessage;
        };
        const std::vector<Case> cases = {
            {"results", &SaveOptions::Edit1, &SaveOptions::SpeedButton4, "The results folder does not exist!"},
            {"backup", &SaveOptions::Edit44, &SaveOptions::SpeedButton7, "The backup folder does not exist!"},
        };
        for (const Case& c : cases) {
            FormFixture f;
            TForm1& w = *f.form;
            (w.saveOptions->*c.box)->setText(f.folder.filePath(QStringLiteral("missing")));
            (w.saveOptions->*c.button)->click();
            QVERIFY2(f.dialogs.texts() == std::vector<std::string>{c.missingMessage}, c.name);
            QVERIFY2(f.dialogs.shown[0].kind == "inform", c.name);
            QVERIFY2(f.shell.launches.empty(), c.name);

            (w.saveOptions->*c.box)->setText(f.folder.path());
            (w.saveOptions->*c.button)->click();
            QVERIFY2(f.shell.launches.size() == 1 && f.shell.launches[0].first == "open"
                         && f.shell.launches[0].second == f.folder.path().toStdString(),
                     c.name);
            QVERIFY2(f.dialogs.shown.size() == 1, c.name);
        }
    }

    void choosersAndOpenersDoNothingDuringARun()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.folders.answer = f.folder.path().toStdString();
        w.saveOptions->Edit1->setText(f.folder.path());
        w.saveOptions->Edit44->setText(QStringLiteral("/missing"));
        w.ProgressBar1->show();  // what a full run shows while it goes on
        QVERIFY(w.RunInProgress());
        w.saveOptions->BitBtn2Click();
        w.saveOptions->BitBtn1Click();
        w.saveOptions->SpeedButton4Click();
        w.saveOptions->SpeedButton7Click();
        QVERIFY(f.folders.titles.empty());
        QVERIFY(f.shell.launches.empty());
        QVERIFY(f.dialogs.shown.empty());
        QVERIFY(w.saveOptions->CheckBox11->isChecked());
        QCOMPARE(w.saveOptions->Edit44->text(), QStringLiteral("/missing"));
        w.ProgressBar1->hide();
    }
};

// The .moc include below has to follow the class, because a Q_OBJECT class defined in a .cpp file
// needs its generated code in the same file.
static RegisterUiTest<SaveOptionsTest> registerSaveOptionsTest;

#include "save_options_test.moc"
