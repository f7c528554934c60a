#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

class TaskSelectionTest : public QObject {
    Q_OBJECT
private slots:
    void pageChangesSetTheTaskAndTheRunButton()
    {
        FormFixture f;
        TForm1& w = *f.form;
        QCOMPARE(w.TaskKind, TaskKind::None);
        QCOMPARE(w.ReplaceKind, ReplaceKind::Word);

        struct Step {
            int page;
            TaskKind kind;
            const char* caption;
            bool runEnabled;
        };
        const Step steps[] = {{1, TaskKind::Replace, "&Replace", true},
                              {2, TaskKind::Insert, "&Insert", true},
                              {0, TaskKind::Insert, "&Insert", true},  // the Files page keeps the task
                              {2, TaskKind::Insert, "&Insert", true}};
        for (const Step& s : steps) {
            f.clickTab(w.PageControl1, s.page);
            QCOMPARE(w.PageControl1->currentIndex(), s.page);
            QCOMPARE(w.TaskKind, s.kind);
            QCOMPARE(w.SpeedButton1->text(), QString::fromLatin1(s.caption));
            QCOMPARE(w.SpeedButton1->isEnabled(), s.runEnabled);
        }

        f.clickTab(w.PageControl1, 1);
        for (int page : {2, 1, 0}) {
            f.clickTab(w.PageControl2, page);
            QCOMPARE(w.ReplaceKind, static_cast<ReplaceKind>(page));
        }
        QCOMPARE(w.TaskKind, TaskKind::Replace);
    }

    void filesPageEnablesDeleteOnlyWithASelection()
    {
        FormFixture f;
        TForm1& w = *f.form;
        w.AddFile("/a.txt");
        w.AddFile("/b.txt");
        f.clickTab(w.PageControl1, 1);
        QVERIFY(!w.SpeedButton14->isEnabled());
        f.clickTab(w.PageControl1, 0);
        QVERIFY(!w.SpeedButton14->isEnabled());

        // Selecting a row is enough to enable the button while the files page is open; no tab
        // change is needed.
        w.ListView1->selectRow(1);
        QVERIFY(w.SpeedButton14->isEnabled());
        // The selection outlives the page change: the button goes off on page 2 and comes back on
        // page 0 without a new selectRow().
        f.clickTab(w.PageControl1, 2);
        QVERIFY(!w.SpeedButton14->isEnabled());
        f.clickTab(w.PageControl1, 0);
        QVERIFY(w.SpeedButton14->isEnabled());
    }

    void readEditTaskTakesEveryControl()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.clickTab(w.PageControl1, 2);
        w.wordPage->RadioButton9->setChecked(true);
        w.wordPage->Edit8->setText(QStringLiteral(" old 1 "));
        w.wordPage->Edit15->setText(QStringLiteral("new1"));
        w.wordPage->Edit9->setText(QStringLiteral("old2"));
        w.wordPage->Edit16->setText(QStringLiteral("new2"));
        w.wordPage->Edit11->setText(QStringLiteral("<b>"));
        w.wordPage->Edit12->setText(QStringLiteral("</b>"));
        w.wordPage->Edit23->setText(QStringLiteral("between"));
        w.wordPage->CheckBox1->setChecked(true);
        w.wordPage->ComboBox1->setCurrentIndex(1);
        w.wordPage->UpDown1->setValue(7);
        w.wordPage->UpDown2->setValue(32000);
        w.wordPage->Edit50->setText(QStringLiteral("length"));
        w.wordPage->CheckBox5->setChecked(true);
        w.wordPage->CheckBox9->setChecked(true);

        w.linePage->RadioButton13->setChecked(true);
        w.linePage->ComboBox9->setCurrentIndex(1);
        w.linePage->Edit3->setText(QStringLiteral("term1"));
        w.linePage->ComboBox3->setCurrentIndex(1);
        w.linePage->Edit4->setText(QStringLiteral("term2"));
        w.linePage->Edit21->setText(QStringLiteral("replacement"));
        w.linePage->ComboBox2->setCurrentIndex(1);
        w.linePage->UpDown3->setValue(3);
        w.linePage->UpDown4->setValue(4);
        w.linePage->RichEdit5->setPlainText(QStringLiteral("x\ny\n"));
        w.linePage->CheckBox2->setChecked(true);
        {
            // The window keeps the two apart; both set proves that each is read on its own.
            const QSignalBlocker quiet(w.linePage->CheckBox3);
            w.linePage->CheckBox3->setChecked(true);
        }

        w.textPage->RadioButton8->setChecked(true);
        w.textPage->RichEdit2->setPlainText(QStringLiteral("one\r\ntwo"));
        w.textPage->Edit45->setText(QStringLiteral(" "));
        w.textPage->Edit49->setText(QStringLiteral("to"));
        w.textPage->CheckBox14->setChecked(true);
        w.textPage->RichEdit4->setPlainText(QStringLiteral("\n"));

        w.insertPage->RadioButton2->setChecked(true);
        w.insertPage->Edit43->setText(QStringLiteral("anchor"));
        w.insertPage->RadioButton4->setChecked(true);
        w.insertPage->ComboBox5->setCurrentIndex(3);
        w.insertPage->UpDown5->setValue(9);
        w.insertPage->CheckBox8->setChecked(false);
        w.insertPage->RichEdit3->setPlainText(QStringLiteral("a\n\nb"));
        w.insertPage->Edit10->setText(QStringLiteral("line"));

        w.saveOptions->CheckBox11->setChecked(false);
        f.dialogs.answers.push_back(true);  // yes, no backup
        w.saveOptions->CheckBox4->setChecked(false);
        w.saveOptions->Edit44->setText(QStringLiteral("  /backups "));
        w.saveOptions->Edit1->setText(QStringLiteral("/results/\u00e9t\u00e9"));
        w.saveOptions->CheckBoxKeepFormat->setChecked(false);
        w.saveOptions->CheckBox10->setChecked(true);
        w.saveOptions->CheckBox6->setChecked(false);
        w.saveOptions->CheckBox7->setChecked(false);

        const EditTask t = w.ReadEditTask();
        QCOMPARE(t.TaskKind, TaskKind::Insert);
        QCOMPARE(t.ReplaceKind, ReplaceKind::Word);

        QCOMPARE(t.word.WordMode, WordMode::LengthInLine);
        QVERIFY(t.word.OldWord1 == u" old 1 ");  // one-line texts are never trimmed
        QVERIFY(t.word.NewWord1 == u"new1" && t.word.OldWord2 == u"old2" && t.word.NewWord2 == u"new2");
        QVERIFY(t.word.BetweenFirst == u"<b>" && t.word.BetweenSecond == u"</b>");
        QVERIFY(t.word.BetweenNewWord == u"between" && t.word.ReplaceDelimiters);
        QCOMPARE(t.word.LengthDirection, LengthDirection::FromEnd);
        QCOMPARE(t.word.LengthBegin, 7);
        QCOMPARE(t.word.LengthCount, 32000);
        QVERIFY(t.word.LengthNewWord == u"length" && t.word.ReduceSpaces && t.word.RemoveLeadingControls);

        QCOMPARE(t.line.LineMode, LineMode::LineModeNone);
        QCOMPARE(t.line.LineRule, LineRule::KeepIncluding);
        QCOMPARE(t.line.LineJoin, LineJoin::And);
        QVERIFY(t.line.LineTerm1 == u"term1" && t.line.LineTerm2 == u"term2");
        QVERIFY(t.line.LineReplacement == u"replacement");
        QCOMPARE(t.line.LineFrom, LineFrom::Bottom);
        QCOMPARE(t.line.LineBegin, 3);
        QCOMPARE(t.line.LineCount, 4);
        QVERIFY((t.line.LineNewText == std::vector<std::u16string>{u"x", u"y"}));
        QVERIFY(t.line.RemoveEmptyLines && t.line.SqueezeEmptyLines);

        QCOMPARE(t.text.TextMode, TextMode::ReplaceRangeMode);
        QVERIFY((t.text.OldText == std::vector<std::u16string>{u"one", u"two"}));
        QVERIFY(t.text.RangeFrom == u" " && t.text.RangeTo == u"to" && t.text.RemoveRangeEnds);
        QVERIFY((t.text.NewText == std::vector<std::u16string>{u""}));  // one line break: one empty line

        QCOMPARE(t.insert.InsertMode, InsertMode::InsertAtPosition);
        QVERIFY(t.insert.AnchorWord == u"anchor" && !t.insert.InsertBefore);
        QCOMPARE(t.insert.InsertFrom, InsertFrom::FileBottom);
        QCOMPARE(t.insert.InsertPosition, 9);
        QVERIFY(!t.insert.SkipEmptyLines);
        QVERIFY((t.insert.InsertText == std::vector<std::u16string>{u"a", u"", u"b"}));
        QVERIFY(t.insert.InsertLineText == u"line");

        QVERIFY(!t.save.OverwriteOriginal && !t.save.MakeBackup);
        QCOMPARE(t.save.BackupFolder, std::string("  /backups "));  // trimmed by the validation, not here
        QCOMPARE(t.save.ResultsFolder, std::string("/results/\xc3\xa9t\xc3\xa9"));
        QVERIFY(t.save.Form == SaveForm::Unicode && !t.save.SaveToSubfolders && !t.save.RenameConflict);
    }

    void defaultsReadAsTheEditTaskDefaults()
    {
        FormFixture f;
        const EditTask t = f.form->ReadEditTask();
        const EditTask defaults;
        QCOMPARE(t.word.WordMode, defaults.word.WordMode);
        QCOMPARE(t.line.LineMode, defaults.line.LineMode);
        QCOMPARE(t.text.TextMode, defaults.text.TextMode);
        QCOMPARE(t.insert.InsertMode, defaults.insert.InsertMode);
        QCOMPARE(t.insert.InsertBefore, defaults.insert.InsertBefore);
        QCOMPARE(t.insert.SkipEmptyLines, defaults.insert.SkipEmptyLines);
        QCOMPARE(t.save.OverwriteOriginal, defaults.save.OverwriteOriginal);
        QCOMPARE(t.save.MakeBackup, defaults.save.MakeBackup);
        QCOMPARE(t.save.SaveToSubfolders, defaults.save.SaveToSubfolders);
        QCOMPARE(t.save.RenameConflict, defaults.save.RenameConflict);
        QCOMPARE(t.save.Form, defaults.save.Form);
        QVERIFY(t.text.OldText.empty() && t.insert.InsertText.empty() && t.line.LineNewText.empty());
    }

    // Typed text must reach the edits unchanged, whatever the box does for display.
    void multiLineBoxesKeepEveryCharacter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("final break adds no line") << QStringLiteral("a\n") << QStringList{"a"};
        QTest::newRow("no-break space kept") << QStringLiteral("a\u00a0b") << QStringList{QStringLiteral("a\u00a0b")};
        QTest::newRow("tabs and spaces kept") << QStringLiteral("\t x \n  ") << QStringList{"\t x ", "  "};
        QTest::newRow("outside the basic plane")
            << QStringLiteral("\U0001F600\nz") << QStringList{QStringLiteral("\U0001F600"), "z"};
    }
    void multiLineBoxesKeepEveryCharacter()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, lines);
        FormFixture f;
        f.form->textPage->RichEdit2->setPlainText(typed);
        const EditTask t = f.form->ReadEditTask();
        QStringList read;
        for (const std::u16string& line : t.text.OldText)
            read << QString::fromStdU16String(line);
        QCOMPARE(read, lines);
    }

    // One-line settings are used exactly as typed, however long the pasted text.
    void oneLineBoxesTakeLongTextsWhole()
    {
        FormFixture f;
        TForm1& w = *f.form;
        const QString longText(40000, QLatin1Char('w'));
        for (QLineEdit* box :
             {w.wordPage->Edit8, w.wordPage->Edit15, w.wordPage->Edit9, w.wordPage->Edit16, w.wordPage->Edit11,
              w.wordPage->Edit12, w.wordPage->Edit23, w.wordPage->Edit50, w.linePage->Edit3, w.linePage->Edit4,
              w.linePage->Edit21, w.textPage->Edit45, w.textPage->Edit49, w.insertPage->Edit43, w.insertPage->Edit10,
              w.saveOptions->Edit44, w.saveOptions->Edit1}) {
            box->insert(longText);
            QVERIFY2(box->text() == longText, qPrintable(box->objectName()));
        }
        QCOMPARE(w.ReadEditTask().word.OldWord1.size(), std::size_t(40000));
    }

    void typedKeysAndPastedLinesAreRead()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.clickTab(w.PageControl1, 1);
        f.clickTab(w.PageControl2, 2);
        QTest::keyClicks(w.textPage->RichEdit2, QStringLiteral("first"));
        QTest::keyClick(w.textPage->RichEdit2, Qt::Key_Return);
        QTest::keyClicks(w.textPage->RichEdit2, QStringLiteral("second"));
        const EditTask t = w.ReadEditTask();
        QVERIFY((t.text.OldText == std::vector<std::u16string>{u"first", u"second"}));
        QCOMPARE(t.TaskKind, TaskKind::Replace);
        QCOMPARE(t.ReplaceKind, ReplaceKind::Text);
    }
};

static RegisterUiTest<TaskSelectionTest> registerTaskSelectionTest;

#include "task_selection_test.moc"
