#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"
#include "ui/Unit4.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void shortcutsRunTheMainCommandsFromAnywhereInTheWindow()
    {
        FormFixture f;
        TForm1& w = *f.form;
        w.textPage->RichEdit4->setFocus();

        QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(f.dialogs.openDialogStartFolders.size(), std::size_t(1));  // Add Files


        // Run and Preview refuse an empty list: the refusal shows that they ran.
        f.clickTab(w.PageControl1, 1);
        w.textPage->RichEdit2->setFocus();
        QTest::keyClick(w.textPage->RichEdit2, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(f.dialogs.shown.size(), std::size_t(1));
        QTest::keyClick(w.textPage->RichEdit2, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(f.dialogs.shown.size(), std::size_t(2));
        QVERIFY(w.textPage->RichEdit2->toPlainText().isEmpty());  // no key reached the box

        // Stop only while it can be clicked: during a full run.
        QTest::keyClick(w.textPage->RichEdit2, Qt::Key_Escape);
        QCOMPARE(f.dialogs.shown.size(), std::size_t(2));
        w.SpeedButton11->setEnabled(true);
        QTest::keyClick(w.textPage->RichEdit2, Qt::Key_Escape);
        QCOMPARE(f.dialogs.shown.size(), std::size_t(3));
        QCOMPARE(f.dialogs.shown.back().title, std::string("Stop Confirmation"));

        bool scanShown = false;
        QTimer::singleShot(0, w.Form4, [&] {
            scanShown = w.Form4->isVisible();
            FormFixture::click(w.Form4->Button2);
        });
        w.SpeedButton11->setEnabled(false);
        QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(scanShown);
    }

    // On the Files page with nothing to run, the key says what is missing and where to give it.
    void runKeyOnTheFilesPageSaysWhatToDo()
    {
        FormFixture f;
        TForm1& w = *f.form;
        QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(f.dialogs.texts(),
                 std::vector<std::string>{"You have not specified any files, click Files button to choose"});
        QCOMPARE(w.StatusPanel->text(), QStringLiteral("Add files with the Files or Folder button, or drop them on the list."));
        w.AddFile(f.writeFile(QStringLiteral("a.txt"), "a\n"));
        QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(f.dialogs.texts().back(),
                 std::string("You have not specified a task to run, click Replace or Insert button to proceed"));
        QCOMPARE(w.StatusPanel->text(),
                 QStringLiteral("Choose the task on the Replace/Remove or Insert page, then click Run or Preview."));
    }

    void mnemonicsPressTheToolbarButtonsAndSwitchPages()
    {
        FormFixture f;
        TForm1& w = *f.form;
        QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
        // Qt presses a button for its mnemonic with a short animation, so the click arrives later
        // and the result has to be waited for.
        QTRY_COMPARE(f.dialogs.openDialogStartFolders.size(), std::size_t(1));
        QTest::keyClick(&w, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(w.PageControl1->currentIndex(), 2);
        QCOMPARE(w.TaskKind, TaskKind::Insert);  // a switch by the user
        QTest::keyClick(&w, Qt::Key_M, Qt::AltModifier);
        QTRY_COMPARE(w.PageControl1->currentIndex(), 1);
        QTest::keyClick(&w, Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(w.PageControl2->currentIndex(), 2);
        QCOMPARE(w.ReplaceKind, ReplaceKind::Text);
        QTest::keyClick(&w, Qt::Key_L, Qt::AltModifier);
        QTRY_COMPARE(w.PageControl1->currentIndex(), 0);
    }

    void tooltipsNameTheKeys()
    {
        FormFixture f;
        TForm1& w = *f.form;
        const struct {
            QToolButton* button;
            const char* key;
        } buttons[] = {{w.SpeedButton5, "Ctrl+O"}, {w.SpeedButton6, "Ctrl+Shift+O"}, {w.SpeedButton1, "Ctrl+R"},
                       {w.SpeedButton3, "Ctrl+P"}, {w.SpeedButton11, "Esc"},          {w.SpeedButton14, "Del"},
                       {w.SpeedButton13, "F1"}};
        for (const auto& b : buttons) {
            // Qt writes key names differently on each platform, so the expected ending is built in
            // the native form, for example " (Ctrl+R)" on Linux.
            const QString key = QKeySequence(QString::fromLatin1(b.key)).toString(QKeySequence::NativeText);
            QVERIFY2(b.button->toolTip().endsWith(QStringLiteral(" (") + key + QLatin1Char(')')), b.key);
        }
    }
};

static RegisterUiTest<KeyboardTest> registerKeyboardTest;

#include "keyboard_test.moc"
