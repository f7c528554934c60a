#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/help_pages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

using Launches = std::vector<std::pair<std::string, std::string>>;

// Closes a modal dialog from inside its own event loop and notes how it was shown.
struct ModalProbe {
    bool wasVisible = false;
    bool wasModal = false;

    // Call this before the click that opens the dialog: that click does not return until the
    // dialog closes, so only a timer already queued can act. The probe must outlive the timer,
    // which writes its results into it.
    void closeSoon(QDialog* dialog, QPushButton* button)
    {
        QTimer::singleShot(0, dialog, [this, dialog, button] {
            wasVisible = dialog->isVisible();
            // Read before the button is clicked, since exec() puts the modal attribute back when
            // it ends.
            wasModal = dialog->isModal() || dialog->testAttribute(Qt::WA_ShowModal);
            QTest::mouseClick(button, Qt::LeftButton);
        });
    }
};

}  // namespace

class ToolbarDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void helpButtonAndF1AnywhereOpenTheHelpPage()
    {
        FormFixture f;
        TForm1& w = *f.form;
        const Launches help{{"open", HelpPageAddress()}};
        FormFixture::click(w.SpeedButton13);
        QCOMPARE(f.shell.launches, help);

        for (QWidget* focused : std::initializer_list<QWidget*>{w.textPage->RichEdit4, w.saveOptions->Edit1,
                                                                w.ListView1, w.SpeedButton5}) {
            f.shell.launches.clear();
            focused->setFocus();
            QTest::keyClick(focused, Qt::Key_F1);
            QVERIFY2(f.shell.launches == help, qPrintable(focused->objectName()));
        }
    }

    void aboutBlocksWhenIdleAndNotDuringARun()
    {
        FormFixture f;
        TForm1& w = *f.form;
        ModalProbe probe;
        probe.closeSoon(w.Form2, w.Form2->Button1);
        FormFixture::click(w.SpeedButton8);
        QVERIFY(probe.wasVisible && probe.wasModal);
        QVERIFY(!w.Form2->isVisible());

        w.ProgressBar1->show();  // as during a full run
        // No timer is queued this time: the click must return at once and leave the window open. A
        // blocking dialog would stop the test here.
        FormFixture::click(w.SpeedButton8);
        QVERIFY(w.Form2->isVisible());
        QVERIFY(!w.Form2->isModal());
        FormFixture::click(w.Form2->Button1);
        QVERIFY(!w.Form2->isVisible());
        w.ProgressBar1->hide();
    }

    void optionShowsTheOptionDialogModally()
    {
        FormFixture f;
        TForm1& w = *f.form;
        w.SpeedButton10->show();  // hidden in the design
        // Pointers to members let both buttons go through the same steps; either one must close
        // the dialog.
        for (QPushButton* TForm3::*button : {&TForm3::Button1, &TForm3::Button2}) {
            ModalProbe probe;
            probe.closeSoon(w.Form3, w.Form3->*button);
            FormFixture::click(w.SpeedButton10);
            QVERIFY(probe.wasVisible && probe.wasModal);
            QVERIFY(!w.Form3->isVisible());
        }
    }

    void logLooksInTheDataFolderMadeAtStart()
    {
        FormFixture f(nullptr, true);
        TForm1& w = *f.form;
        // The folder may be set some time after the form is built, so the test waits up to two
        // seconds for it.
        QTRY_VERIFY_WITH_TIMEOUT(!w.AppDataFolder.empty(), 2000);
        w.SpeedButton9->show();  // hidden in the design
        FormFixture::click(w.SpeedButton9);
        QCOMPARE(f.dialogs.texts(), std::vector<std::string>{"No Log file!"});

        // An empty file is enough: its existence alone turns the message into a launch.
        QFile log(QString::fromStdString(w.AppDataFolder + "logs.log"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.close();
        FormFixture::click(w.SpeedButton9);
        QCOMPARE(f.shell.launches, (Launches{{"open", w.AppDataFolder + "logs.log"}}));
    }

    void folderShowsTheScanDialogOnTheFilesPage()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.clickTab(w.PageControl1, 1);
        QVERIFY(w.SpeedButton1->isEnabled());
        QCOMPARE(w.TaskKind, TaskKind::Replace);

        QTimer::singleShot(0, w.Form4, [&w] {
            QVERIFY(w.Form4->isVisible());
            QCOMPARE(w.PageControl1->currentIndex(), 0);
            // The scan adds behind the list's back; the window learns of it when the dialog returns.
            w.Form4->Edit1->setText(QStringLiteral("/no/such/folder"));
            FormFixture::click(w.Form4->Button2);
        });
        FormFixture::click(w.SpeedButton6);
        QVERIFY(!w.Form4->isVisible());
        QVERIFY(w.SpeedButton1->isEnabled());
        QCOMPARE(w.PageControl1->currentIndex(), 0);
        QCOMPARE(w.TaskKind, TaskKind::Replace);  // the page changed without its handler
        QCOMPARE(w.StatusPanel->text(), QStringLiteral("0 files"));
    }

    void folderScanFillsTheList()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.writeFile(QStringLiteral("a.txt"), "a");
        f.writeFile(QStringLiteral("b.htm"), "b");
        QTimer::singleShot(0, w.Form4, [&w, &f] {
            w.Form4->Edit1->setText(f.folder.path());
            FormFixture::click(w.Form4->Button1);
        });
        FormFixture::click(w.SpeedButton6);
        QVERIFY(!w.Form4->isVisible());
        // The exact number is left open; the status text and the table have to agree with the
        // list.
        QVERIFY(w.fileList().size() >= 1);
        QCOMPARE(w.StatusPanel->text(), QString::number(w.fileList().size()) + QStringLiteral(" files"));
        QCOMPARE(w.ListView1->model()->rowCount(), int(w.fileList().size()));
    }

    void folderDoesNothingDuringARun()
    {
        FormFixture f;
        TForm1& w = *f.form;
        w.ProgressBar1->show();
        const QString status = w.StatusPanel->text();
        bool shown = false;
        // If the dialog did open, its loop would run this timer, which notes the fact and closes
        // the dialog so that the click can return.
        QTimer::singleShot(0, w.Form4, [&w, &shown] {
            shown = w.Form4->isVisible();
            if (shown)
                w.Form4->Button2->click();
        });
        FormFixture::click(w.SpeedButton6);
        QVERIFY(!shown);
        QCOMPARE(w.StatusPanel->text(), status);
        w.ProgressBar1->hide();
    }
};

static RegisterUiTest<ToolbarDialogsTest> registerToolbarDialogsTest;

#include "toolbar_dialogs_test.moc"
