#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

class MatchOptionsTest : public QObject {
    Q_OBJECT
private slots:
    // Each page keeps its own boxes; the task takes those of the page it runs.
    void eachPageHasItsOwnRememberedOptions()
    {
        FormFixture f;
        TForm1& w = *f.form;
        const MatchOptionBoxes* pages[] = {&w.wordPage->WordMatchOptions, &w.linePage->LineMatchOptions,
                                           &w.textPage->TextMatchOptions, &w.insertPage->InsertMatchOptions};
        for (const auto* boxes : pages)
            QVERIFY(!boxes->RegularExpression->isChecked() && boxes->MatchCase->isChecked() &&
                    !boxes->WholeWord->isChecked());
        QVERIFY(!w.textPage->CheckBoxEveryOccurrence->isChecked());
        // Preserve case only where words or text are replaced.
        QVERIFY(!w.wordPage->WordMatchOptions.PreserveCase->isChecked());
        QVERIFY(!w.textPage->TextMatchOptions.PreserveCase->isChecked());
        QVERIFY(w.linePage->LineMatchOptions.PreserveCase == nullptr);
        QVERIFY(w.insertPage->InsertMatchOptions.PreserveCase == nullptr);

        f.clickTab(w.PageControl1, 1);
        f.clickTab(w.PageControl2, 2);
        FormFixture::click(w.textPage->TextMatchOptions.RegularExpression);
        FormFixture::click(w.textPage->CheckBoxEveryOccurrence);
        FormFixture::click(w.wordPage->WordMatchOptions.MatchCase);
        FormFixture::click(w.textPage->TextMatchOptions.PreserveCase);
        EditTask task = w.ReadEditTask();
        QCOMPARE(task.ReplaceKind, ReplaceKind::Text);
        QVERIFY(task.match.RegularExpression && task.match.MatchCase && task.match.EveryOccurrence);
        QVERIFY(task.match.PreserveCase);

        f.clickTab(w.PageControl2, 0);
        task = w.ReadEditTask();
        QVERIFY(!task.match.RegularExpression && !task.match.MatchCase && !task.match.EveryOccurrence);
        QVERIFY(!task.match.PreserveCase);
        QCOMPARE(f.settings.values["MatchTextRegularExpression"], std::string("1"));
        QCOMPARE(f.settings.values["MatchTextEveryOccurrence"], std::string("1"));
        QCOMPARE(f.settings.values["MatchWordMatchCase"], std::string("0"));

        const auto restarted = f.makeForm(f.localFiles);
        QVERIFY(restarted->textPage->TextMatchOptions.RegularExpression->isChecked());
        QVERIFY(restarted->textPage->CheckBoxEveryOccurrence->isChecked());
        QVERIFY(restarted->textPage->TextMatchOptions.PreserveCase->isChecked());
        QVERIFY(!restarted->wordPage->WordMatchOptions.MatchCase->isChecked());
        QVERIFY(!restarted->linePage->LineMatchOptions.RegularExpression->isChecked());
        QVERIFY(restarted->insertPage->InsertMatchOptions.MatchCase->isChecked());
    }

    void questionMarkShowsTheSyntax()
    {
        FormFixture f;
        f.clickTab(f.form->PageControl1, 1);
        FormFixture::click(f.form->wordPage->WordMatchOptions.SyntaxButton);
        QCOMPARE(f.dialogs.shown.size(), std::size_t(1));
        QCOMPARE(f.dialogs.shown[0].kind, std::string("inform"));
        QVERIFY(f.dialogs.shown[0].text.find("$1") != std::string::npos);
    }

    // A pattern that does not compile is told with its box, position and reason; no file is touched.
    void badPatternIsRefusedNamingTheBox()
    {
        FormFixture f;
        TForm1& w = *f.form;
        const std::string path = f.writeFile(QStringLiteral("a.txt"), "abc\n");
        w.AddFile(path);
        w.saveOptions->Edit44->setText(f.folder.filePath(QStringLiteral("Backups")));
        f.clickTab(w.PageControl1, 1);
        f.clickTab(w.PageControl2, 0);
        w.wordPage->Edit8->setText(QStringLiteral("a(b"));
        FormFixture::click(w.wordPage->WordMatchOptions.RegularExpression);
        w.SpeedButton1Click();
        QVERIFY(f.waitIdle());
        QVERIFY2(f.dialogs.shown.size() == 1, f.dialogs.shown.empty() ? "none" : f.dialogs.shown[0].text.c_str());
        QCOMPARE(f.dialogs.shown[0].text,
                 std::string("The regular expression is not valid!\nOld word1, position 4: missing closing parenthesis"));
        QCOMPARE(FormFixture::readFile(path), QByteArray("abc\n"));
    }
};

static RegisterUiTest<MatchOptionsTest> registerMatchOptionsTest;

#include "match_options_test.moc"
