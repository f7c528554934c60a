#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/ui/run_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include "ui/Unit4.h"
#include "ui/file_list_model.h"
#include "ui/review_window.h"

#include <QPointer>

#include <QPushButton>

#include <algorithm>


namespace {

// Stop and Exit ask with the same words during a run, so a test can compare a count of this text,
// whichever button asked.
const char* const kStopQuestion = "Do you want to stop editing?";
const char* const kNoTask = "You have not specified a task to run, click Replace or Insert button to proceed";

}  // namespace

class RunCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void fullRunWalksTheCheckedRowsAndLocksTheWindow()
    {
        RunFixture f(3);
        TForm1& w = *f.form;
        w.runJob().setJobs(2);
        w.fileList().setChecked(1, false);
        f.held->holdRead(f.paths[2]);
        FormFixture::click(w.SpeedButton1);

        // The first row is shown while the last is in flight.
        QVERIFY(f.waitHeld(1));
        QTRY_COMPARE(f.status(0), QStringLiteral("Changed"));
        QCOMPARE(f.statusBar(), QStringLiteral("Processing 0/3,") + QString::fromStdString(f.paths[0]));
        QVERIFY(w.RunInProgress() && !w.PageControl1->isEnabled() && !w.PageControl2->isEnabled()
                && w.SpeedButton11->isEnabled() && !w.SpeedButton1->isEnabled() && w.ProgressBar1->maximum() == 3);
        QCOMPARE(w.ProgressBar1->value(), 1);
        f.held->release();
        QVERIFY(f.waitIdle());

        QCOMPARE(f.statusBar(), QStringLiteral("Process done. Modified: 2, Unchanged: 1"));
        QCOMPARE(f.status(0), QStringLiteral("Changed"));
        QCOMPARE(f.status(1), QStringLiteral("New"));
        QCOMPARE(f.status(2), QStringLiteral("Changed"));
        QCOMPARE(w.ListView1->model()->index(0, 1).data().toString(), QStringLiteral("Changed"));
        QCOMPARE(FormFixture::readFile(f.paths[0]), SavedLines("an new line", 3));
        QCOMPARE(FormFixture::readFile(f.paths[1]), Lines("an old line", 3));
        QCOMPARE(w.ProgressBar1->value(), 2);

        // Idle again, on the page it ran from, with its task still chosen.
        QVERIFY(!w.RunInProgress());
        QVERIFY(w.PageControl1->isEnabled() && w.PageControl2->isEnabled());
        QCOMPARE(w.PageControl1->currentIndex(), 1);
        QCOMPARE(w.TaskKind, TaskKind::Replace);
        QVERIFY(w.SpeedButton1->isEnabled() && !w.SpeedButton11->isEnabled());
        QCOMPARE(w.SpeedButton1->text(), QStringLiteral("&Replace"));
        QVERIFY(w.saveOptions->Edit44->text().endsWith(QDir::separator()));
        QVERIFY(QDir(w.saveOptions->Edit44->text()).exists());
        QVERIFY(f.dialogs.shown.empty());
    }

    // Two workers: the files in flight when Stop is answered stay as they were, and no file starts after.
    // Every later file's read is held, so whichever two the workers took are the two in flight.
    void stopWhileFilesAreInFlightEndsTheRunAfterThem()
    {
        RunFixture f(4, 200);
        TForm1& w = *f.form;
        w.runJob().setJobs(2);
        for (int i = 1; i < 4; ++i)
            f.held->holdRead(f.paths[i]);
        FormFixture::click(w.SpeedButton1);
        QVERIFY(f.waitHeld(2));
        f.dialogs.answers.push_back(true);
        FormFixture::click(w.SpeedButton11);
        f.held->release();
        QVERIFY(f.waitIdle());

        QCOMPARE(f.dialogs.shown.size(), std::size_t(1));
        QCOMPARE(f.dialogs.shown[0].title, std::string("Stop Confirmation"));
        QCOMPARE(f.dialogs.shown[0].text, std::string(kStopQuestion));
        QCOMPARE(f.status(0), QStringLiteral("Changed"));
        QStringList later{f.status(1), f.status(2), f.status(3)};
        QCOMPARE(later.count(QStringLiteral("Unchange")), 2);
        QCOMPARE(later.count(QStringLiteral("Not reached")), 1);  // the row no worker took says so
        QCOMPARE(FormFixture::readFile(f.paths[0]), SavedLines("an new line", 200));
        for (int i = 1; i < 4; ++i)
            QCOMPARE(FormFixture::readFile(f.paths[i]), Lines("an old line", 200));
        QCOMPARE(f.statusBar(), QStringLiteral("Process done. Modified: 1, Stopped by user"));
        QVERIFY(!w.RunInProgress() && !w.SpeedButton11->isEnabled());

        // The next preview clears the stop and previews (the unchanged second file).
        w.ListView1->selectRow(1);
        f.clickTab(w.PageControl1, 1);
        FormFixture::click(w.SpeedButton3);
        QVERIFY(f.waitIdle());
        QCOMPARE(f.shell.launches.size(), std::size_t(1));
    }

    // Stop and Exit answered No change nothing; Exit answered Yes stops but keeps the window.
    void stopAndExitQuestionsDuringARun()
    {
        RunFixture f(2, 50);
        TForm1& w = *f.form;
        w.runJob().setJobs(2);
        f.held->holdRead(f.paths[0]);
        f.held->holdRead(f.paths[1]);
        FormFixture::click(w.SpeedButton1);
        QVERIFY(f.waitHeld(2));
        f.dialogs.answers.push_back(false);
        FormFixture::click(w.SpeedButton11);
        f.dialogs.answers.push_back(false);
        FormFixture::click(w.SpeedButton2);
        QVERIFY(!w.runJob().stopRequested());  // No leaves the run going
        QVERIFY(!w.close());  // closing is refused while the run goes on
        f.dialogs.answers.push_back(true);
        FormFixture::click(w.SpeedButton2);
        f.held->release();
        QVERIFY(f.waitIdle());

        QCOMPARE(f.dialogs.texts(), std::vector<std::string>(3, kStopQuestion));
        QCOMPARE(f.status(0), QStringLiteral("Unchange"));
        QCOMPARE(f.status(1), QStringLiteral("Unchange"));
        QCOMPARE(FormFixture::readFile(f.paths[0]), Lines("an old line", 50));
        QCOMPARE(f.statusBar(), QStringLiteral("Process done. Modified: 0, Stopped by user"));
        QVERIFY(w.isVisible());

        FormFixture::click(w.SpeedButton2);  // idle: Exit closes the window
        QVERIFY(!w.isVisible());
    }

    void runAndPreviewClicksDuringARunAreIgnored()
    {
        RunFixture f(2, 20);
        TForm1& w = *f.form;
        f.held->holdRead(f.paths[0]);
        FormFixture::click(w.SpeedButton1);
        QVERIFY(f.waitHeld(1));
        QTRY_VERIFY(!w.SpeedButton1->isEnabled());
        // Every command that cannot act during a run is disabled, and its handler refuses too.
        for (QToolButton* idleOnly : {w.SpeedButton3, w.SpeedButtonReview, w.SpeedButtonUndoRun, w.SpeedButtonSaveReport,
                                      w.SpeedButton5, w.SpeedButton6, w.SpeedButton14, w.saveOptions->BitBtn1,
                                      w.saveOptions->BitBtn2})
            QVERIFY2(!idleOnly->isEnabled(), qPrintable(idleOnly->objectName() + idleOnly->text()));
        QVERIFY(w.SpeedButton11->isEnabled() && w.SpeedButton2->isEnabled() && w.SpeedButton13->isEnabled());
        w.SpeedButton1Click();
        w.SpeedButton3Click();
        w.SpeedButtonReviewClick();
        f.held->release();
        QVERIFY(f.waitIdle());
        QVERIFY(f.dialogs.shown.empty());
        QVERIFY(f.shell.launches.empty());
        for (QToolButton* idleOnly : {w.SpeedButton1, w.SpeedButton3, w.SpeedButtonReview, w.SpeedButtonUndoRun,
                                      w.SpeedButton5, w.SpeedButton6})
            QVERIFY2(idleOnly->isEnabled(), qPrintable(idleOnly->text()));
        QCOMPARE(f.status(0), QStringLiteral("Changed"));
        QCOMPARE(f.status(1), QStringLiteral("Changed"));
        QCOMPARE(f.statusBar(), QStringLiteral("Process done. Modified: 2, Unchanged: 0"));
        QVERIFY(f.shell.launches.empty());
    }

    // The run reports statuses by row, so no command may add, remove or reorder rows until it ends.
    void listCommandsDoNothingDuringARun()
    {
        RunFixture f(3, 10);
        TForm1& w = *f.form;
        f.held->holdRead(f.paths[0]);
        FormFixture::click(w.SpeedButton1);
        QVERIFY(f.waitHeld(1));
        // Queued so that an Add that did open its dialog would get a file and make the list
        // longer.
        f.dialogs.chosenFiles.push_back({f.writeFile(QStringLiteral("more.txt"), "old\n")});
        w.SpeedButton5Click();
        w.ListView1->selectRow(1);
        w.SpeedButton14Click();
        // The paths are already in ascending order, so a single sort would go unnoticed; a second
        // click would reverse them.
        w.ListView1ColumnClick(0);
        w.ListView1ColumnClick(0);  // descending, had the first click sorted
        // A Yes waits for the clear question, so the list would be emptied if the command asked.
        f.dialogs.answers.push_back(true);
        w.Clear1Click();
        f.held->release();
        QVERIFY(f.waitIdle());

        // No start folder recorded means that the open dialog was not shown at all; the queued
        // file and answer stay unused.
        QVERIFY(f.dialogs.openDialogStartFolders.empty());
        QVERIFY(f.dialogs.shown.empty());
        QCOMPARE(w.fileList().size(), std::size_t(3));
        for (std::size_t row = 0; row < 3; ++row) {
            QCOMPARE(w.fileList().row(row).Path, f.paths[row]);
            QCOMPARE(f.status(int(row)), QStringLiteral("Changed"));
        }
    }

    void previewWritesBesideTheFileAndOpensIt()
    {
        RunFixture f(2);
        TForm1& w = *f.form;
        // A preview must leave the status bar as it was, so its text is taken first for the
        // compare below.
        const QString statusBefore = f.statusBar();
        FormFixture::click(w.SpeedButton3);
        QVERIFY(f.waitIdle());

        QCOMPARE(f.shell.launches.size(), std::size_t(1));
        // A launch is a pair of the way of opening and the path.
        const auto& [how, previewPath] = f.shell.launches[0];
        QCOMPARE(how, std::string("view"));
        // The preview lies beside its source: the name gets -Preview and a number, and the
        // source's extension comes again at the end, which keeps the file type.
        QCOMPARE(previewPath, f.path(QStringLiteral("file0.txt-Preview1.txt")));
        QCOMPARE(FormFixture::readFile(previewPath), SavedLines("an new line", 3));
        QCOMPARE(FormFixture::readFile(f.paths[0]), Lines("an old line", 3));
        QCOMPARE(f.status(0), QStringLiteral("New"));
        QCOMPARE(f.statusBar(), statusBefore);
        QVERIFY(w.SpeedButton1->isEnabled());  // a preview locks nothing
        QCOMPARE(w.TaskKind, TaskKind::Replace);

        w.close();  // closing deletes the preview files
        QVERIFY(!QFile::exists(QString::fromStdString(previewPath)));
    }

    void twoPreviewsOfOneFileAreBothDeletedAtClose()
    {
        RunFixture f(1);
        TForm1& w = *f.form;
        FormFixture::click(w.SpeedButton3);
        QVERIFY(f.waitIdle());
        FormFixture::click(w.SpeedButton3);
        QVERIFY(f.waitIdle());
        QCOMPARE(f.shell.launches.size(), std::size_t(2));
        const std::string first = f.shell.launches[0].second;
        const std::string second = f.shell.launches[1].second;
        // The first preview still exists, so the second has to take another name instead of
        // writing over it.
        QVERIFY(first != second);
        QVERIFY(QFile::exists(QString::fromStdString(first)) && QFile::exists(QString::fromStdString(second)));
        QFile::remove(QString::fromStdString(first));  // one already gone: the other is still deleted
        QVERIFY(w.close());
        QVERIFY(!QFile::exists(QString::fromStdString(second)));
        QCOMPARE(FormFixture::readFile(f.paths[0]), Lines("an old line", 3));
    }

    // An open review's Apply cannot act while a run goes on: it is disabled until the run ends.
    void anOpenReviewCannotApplyDuringARun()
    {
        RunFixture f(2);
        TForm1& w = *f.form;
        FormFixture::click(w.SpeedButtonReview);
        QVERIFY(f.waitIdle());
        QPointer<ReviewWindow> review = w.reviewWindow();
        QVERIFY(review && review->ApplyButton->isEnabled());
        f.held->holdRead(f.paths[1]);
        FormFixture::click(w.SpeedButton1);
        QVERIFY(f.waitHeld(1));
        QVERIFY(!review->ApplyButton->isEnabled());
        f.held->release();
        QVERIFY(f.waitIdle());
        QVERIFY(review && review->ApplyButton->isEnabled());
    }

    // The Files page keeps the task: Preview and Run work from it; before any task is chosen they
    // say where to choose one.
    void runAndPreviewWorkFromTheFilesPage()
    {
        {
            FormFixture bare;
            bare.form->AddFile(bare.writeFile(QStringLiteral("a.txt"), "old\n"));
            FormFixture::click(bare.form->SpeedButton3);
            QVERIFY(bare.waitIdle());
            QCOMPARE(bare.dialogs.texts(), std::vector<std::string>{kNoTask});
            QVERIFY(bare.form->StatusPanel->text().startsWith(QStringLiteral("Choose the task on the Replace/Remove")));
        }
        RunFixture f(1);
        TForm1& w = *f.form;
        f.clickTab(w.PageControl1, 0);
        QVERIFY(w.SpeedButton1->isEnabled());
        QCOMPARE(w.SpeedButton1->text(), QStringLiteral("&Replace"));
        FormFixture::click(w.SpeedButton3);
        QVERIFY(f.waitIdle());
        QCOMPARE(f.shell.launches.size(), std::size_t(1));
        FormFixture::click(w.SpeedButton1);
        QVERIFY(f.waitIdle());
        QCOMPARE(f.status(0), QStringLiteral("Changed"));
        QCOMPARE(w.PageControl1->currentIndex(), 0);
        QVERIFY(f.dialogs.shown.empty());
    }

    // However the window ends, its previews go: closed, Exit, or destroyed unclosed as when a
    // session ends under it.
    void previewFilesGoHoweverTheWindowEnds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close") << "close";
        QTest::newRow("Exit") << "Exit";
        QTest::newRow("destroyed unclosed") << "destroyed";
    }
    void previewFilesGoHoweverTheWindowEnds()
    {
        QFETCH(QString, how);
        RunFixture f(1);
        FormFixture::click(f.form->SpeedButton3);
        QVERIFY(f.waitIdle());
        const QString preview = QString::fromStdString(f.shell.launches.at(0).second);
        QVERIFY(QFile::exists(preview));
        if (how == "close")
            QVERIFY(f.form->close());
        else if (how == "Exit")
            FormFixture::click(f.form->SpeedButton2);
        else
            f.form.reset();
        QVERIFY(!QFile::exists(preview));
        QCOMPARE(FormFixture::readFile(f.paths[0]), Lines("an old line", 3));
    }

    // A folder scan never lists a preview this window wrote, though it lists the folder's other files.
    void aFolderScanLeavesOutTheWindowsOwnPreviews()
    {
        RunFixture f(2);
        TForm1& w = *f.form;
        FormFixture::click(w.SpeedButton3);
        QVERIFY(f.waitIdle());
        const std::string preview = f.shell.launches.at(0).second;
        QVERIFY(QFile::exists(QString::fromStdString(preview)));
        const std::string other = f.writeFile(QStringLiteral("other.txt-Preview1.txt"), "the user's own file\n");
        w.listModel().clear();
        QTimer::singleShot(0, w.Form4, [&] {
            w.Form4->ComboBox1->setCurrentIndex(kTypeFilterAll);
            FormFixture::click(w.Form4->Button1);
        });
        w.Form4->execForFolder(f.folder.path().toStdString());
        std::vector<std::string> listed;
        for (const FileEntry& row : w.fileList().rows())
            listed.push_back(row.Path);
        std::sort(listed.begin(), listed.end());
        QCOMPARE(listed, (std::vector<std::string>{f.paths[0], f.paths[1], other}));
        QVERIFY2(w.Form4->LeftOutLabel->text().startsWith(QStringLiteral("Last load: 3 added")),
                 qPrintable(w.Form4->LeftOutLabel->text()));
    }

    // The window stays open, yet the previews made so far go and the results folder is saved.
    void aCloseRequestDuringARunIsRefusedButCleansUp()
    {
        RunFixture f(2, 50);
        TForm1& w = *f.form;
        FormFixture::click(w.SpeedButton3);
        QVERIFY(f.waitIdle());
        const QString preview = QString::fromStdString(f.shell.launches.at(0).second);
        QVERIFY(QFile::exists(preview));
        w.saveOptions->Edit1->setText(f.folder.path());
        f.held->holdRead(f.paths[1]);
        FormFixture::click(w.SpeedButton1);
        QVERIFY(f.waitHeld(1));
        QVERIFY(!w.close());
        f.held->release();
        QVERIFY(f.waitIdle());
        QVERIFY(w.isVisible());
        QVERIFY(!QFile::exists(preview));
        // The box as the run left it, its separator added.
        QCOMPARE(QString::fromStdString(f.settings.values["Resultsdir"]), f.folder.path() + QDir::separator());
        QCOMPARE(f.status(1), QStringLiteral("Changed"));  // the run went on to the end
    }

    void runAndPreviewClicksDuringAPreviewAreIgnored()
    {
        RunFixture f(2, 20);
        TForm1& w = *f.form;
        f.held->holdRead(f.paths[0]);
        FormFixture::click(w.SpeedButton3);
        QVERIFY(f.waitHeld(1));
        QVERIFY(!w.RunInProgress() && w.SpeedButton1->isEnabled());  // a preview locks nothing
        FormFixture::click(w.SpeedButton3);
        // The button is enabled, so the command itself must refuse; the New status and the old
        // text below show that no run began.
        FormFixture::click(w.SpeedButton1);
        f.held->release();
        QVERIFY(f.waitIdle());
        QCOMPARE(f.shell.launches.size(), std::size_t(1));
        QVERIFY(f.dialogs.shown.empty());
        QCOMPARE(f.status(0), QStringLiteral("New"));
        QCOMPARE(FormFixture::readFile(f.paths[0]), Lines("an old line", 20));
        QCOMPARE(FormFixture::readFile(f.paths[1]), Lines("an old line", 20));
    }

    void previewTakesTheSelectedRowEvenWhenUnchecked()
    {
        RunFixture f(3);
        TForm1& w = *f.form;
        // The check marks decide what a run takes; a preview follows the selection.
        w.fileList().setChecked(2, false);
        f.clickTab(w.PageControl1, 0);
        w.ListView1->selectRow(2);
        f.clickTab(w.PageControl1, 1);
        FormFixture::click(w.SpeedButton3);
        QVERIFY(f.waitIdle());
        QCOMPARE(f.shell.launches.size(), std::size_t(1));
        QCOMPARE(f.shell.launches[0].second, f.path(QStringLiteral("file2.txt-Preview1.txt")));
    }

    // The two refusals of the commands come in the system message box, the others in the information dialog.
    void previewRefusalsAndNoChange_data()
    {
        QTest::addColumn<bool>("run");  // otherwise Preview is clicked
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("onFilesPage");
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty list") << false << 0 << false << "old"
                                    << "You have not specified any files, click Files button to choose"
                                    << "message";
        QTest::newRow("Run on an empty list") << true << 0 << false << "old"
                                              << "You have not specified any files, click Files button to choose"
                                              << "message";
        QTest::newRow("task refused") << false << 1 << false << "" << "There is no any input to replace!"
                                      << "inform";
        QTest::newRow("nothing changes") << false << 1 << false << "absent" << "No change for: " << "inform";
    }
    void previewRefusalsAndNoChange()
    {
        QFETCH(bool, run);
        QFETCH(int, files);
        QFETCH(bool, onFilesPage);
        QFETCH(QString, oldText);
        QFETCH(QString, message);
        QFETCH(QString, kind);
        RunFixture f(files);
        TForm1& w = *f.form;
        w.textPage->RichEdit2->setPlainText(oldText);
        if (onFilesPage)
            f.clickTab(w.PageControl1, 0);
        FormFixture::click(run ? w.SpeedButton1 : w.SpeedButton3);
        QVERIFY(f.waitIdle());

        QCOMPARE(f.dialogs.shown.size(), std::size_t(1));
        QCOMPARE(f.dialogs.shown[0].title, std::string("Information"));
        QCOMPARE(QString::fromStdString(f.dialogs.shown[0].kind), kind);
        QCOMPARE(f.dialogs.icons, std::vector<MessageIcon>{MessageIcon::Information});
        QVERIFY2(QString::fromStdString(f.dialogs.shown[0].text).startsWith(message), f.dialogs.shown[0].text.c_str());
        QVERIFY(f.shell.launches.empty());
        if (files > 0)
            QCOMPARE(FormFixture::readFile(f.paths[0]), Lines("an old line", 3));
    }

    void failedFolderCheckReturnsToTheFilesPage()
    {
        RunFixture f(1);
        TForm1& w = *f.form;
        w.saveOptions->CheckBox11->setChecked(false);  // results into an empty results folder box
        FormFixture::click(w.SpeedButton1);
        QVERIFY(f.waitIdle());

        QCOMPARE(f.dialogs.texts(), std::vector<std::string>{"You have not set a valid results folder!"});
        QCOMPARE(f.statusBar(), QStringLiteral("The results folder box is empty."));  // the message's reason
        QCOMPARE(w.PageControl1->currentIndex(), 0);  // where the folder boxes are
        QCOMPARE(w.TaskKind, TaskKind::Replace);
        QVERIFY(w.SpeedButton1->isEnabled());
        QCOMPARE(w.SpeedButton1->text(), QStringLiteral("&Replace"));
        QCOMPARE(f.status(0), QStringLiteral("New"));
        QVERIFY(!w.RunInProgress());
    }

    void foldersAreTrimmedIntoTheirBoxes()
    {
        RunFixture f(1);
        TForm1& w = *f.form;
        w.saveOptions->Edit44->setText(QStringLiteral("  ") + f.folder.filePath(QStringLiteral("Backups"))
                                       + QStringLiteral(" \t"));
        FormFixture::click(w.SpeedButton1);
        QVERIFY(f.waitIdle());
        QCOMPARE(w.saveOptions->Edit44->text(), f.folder.filePath(QStringLiteral("Backups")) + QDir::separator());
        QCOMPARE(w.saveOptions->Edit44->toolTip(), w.saveOptions->Edit44->text());
        QCOMPARE(f.status(0), QStringLiteral("Changed"));
    }

    void failureQuestionsThroughTheDialogs_data()
    {
        QTest::addColumn<bool>("failSave");  // otherwise the backup copy fails
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<bool>("firstFileWritten");
        QTest::addColumn<QString>("summary");
        QTest::newRow("backup fails, Yes stops") << false << true << QStringList{"Failed", "Not reached"} << false
                                                << "Process done. Modified: 0, Failed: 1, Stopped by user";
        QTest::newRow("backup fails, No writes without it") << false << false << QStringList{"Changed", "Changed"}
                                                           << true << "Process done. Modified: 2, Unchanged: 0";
        QTest::newRow("save fails, Yes stops") << true << true << QStringList{"Failed", "Not reached"} << false
                                              << "Process done. Modified: 0, Failed: 1, Stopped by user";
        QTest::newRow("save fails, No goes on") << true << false << QStringList{"Failed", "Failed"} << false
                                               << "Process done. Modified: 0, Unchanged: 0, Failed: 2";
    }
    void failureQuestionsThroughTheDialogs()
    {
        QFETCH(bool, failSave);
        QFETCH(bool, stop);
        QFETCH(QStringList, statuses);
        QFETCH(bool, firstFileWritten);
        QFETCH(QString, summary);
        FaultyFileSystem files;
        files.reason = "disk full";
        files.failEveryCopy = !failSave;
        files.failEverySave = failSave;
        RunFixture f(2, 3, &files);
        TForm1& w = *f.form;
        f.dialogs.answers = {stop, stop};
        QStringList statusWhileAsked;
        bool askedOnTheWindowThread = true;
        f.dialogs.onQuestion = [&] {
            statusWhileAsked << f.statusBar();
            askedOnTheWindowThread = askedOnTheWindowThread && QThread::currentThread() == w.thread();
        };
        FormFixture::click(w.SpeedButton1);
        QVERIFY(f.waitIdle());
        QVERIFY(askedOnTheWindowThread);

        const std::string question = failSave ? "Failed Save Result,do you want to stop editing?"
                                              : "Failed Backup,do you want to stop editing?";
        std::vector<std::string> asked;
        for (const auto& shown : f.dialogs.shown)
            if (shown.kind == "yesno") {
                QCOMPARE(shown.title, std::string("Stop Confirmation"));
                asked.push_back(shown.text);
            }
        QCOMPARE(asked, std::vector<std::string>(stop ? 1 : 2, question));
        // Which file failed and why stands in the status bar while the question is asked.
        QCOMPARE(statusWhileAsked.size(), qsizetype(asked.size()));
        QVERIFY2(statusWhileAsked[0].startsWith(QString::fromStdString(f.paths[0])), qPrintable(statusWhileAsked[0]));
        QVERIFY2(statusWhileAsked[0].endsWith(QStringLiteral(": disk full")), qPrintable(statusWhileAsked[0]));
        for (const auto& shown : f.dialogs.shown)
            QVERIFY(shown.kind == "yesno");
        QCOMPARE((QStringList{f.status(0), f.status(1)}), statuses);
        QCOMPARE(FormFixture::readFile(f.paths[0]),
                 firstFileWritten ? SavedLines("an new line", 3) : Lines("an old line", 3));
        QCOMPARE(f.statusBar(), summary);
        QVERIFY(!w.RunInProgress() && w.PageControl1->isEnabled() && !w.SpeedButton11->isEnabled());
    }
};

static RegisterUiTest<RunCommandsTest> registerRunCommandsTest;

#include "run_commands_test.moc"
