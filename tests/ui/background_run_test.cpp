#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/recording_sink.h"
#include "tests/ui/run_fixture.h"
#include "tests/ui/ui_test_registry.h"
#include "ui/run_job/queued_sink.h"

#include <QDir>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

namespace {

// The names in the temporary folder, so a test sees a temporary save left behind.
QStringList FolderNames(const RunFixture& f)
{
    return QDir(f.folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList ListedNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("file%1.txt").arg(i);
    names.sort();
    return names;
}

}  // namespace

// The run works on the driver's threads; the window's thread only shows what it reports.
class BackgroundRunTest : public QObject {
    Q_OBJECT
private slots:
    // A timer lets the held file go once it has fired three times while the file waits:
    // were the window's thread waiting on the run, it never would.
    void theWindowHandlesEventsWhileFilesAreInFlight()
    {
        RunFixture f(40, 5);
        TForm1& w = *f.form;
        f.held->holdRead(f.paths[20]);
        int ticks = 0;
        bool runningAtEveryTick = true;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (ticks == 3 || f.held->waiting() == 0)
                return;
            runningAtEveryTick = runningAtEveryTick && w.RunInProgress();
            if (++ticks == 3)
                f.held->release();
        });
        FormFixture::click(w.SpeedButton1);
        timer.start();
        QVERIFY(f.waitIdle());
        timer.stop();

        QCOMPARE(ticks, 3);
        QVERIFY(runningAtEveryTick);
        for (int row = 0; row < 40; ++row)
            QCOMPARE(f.status(row), QStringLiteral("Changed"));
        QCOMPARE(w.ProgressBar1->isHidden(), true);
        QCOMPARE(f.statusBar(), QStringLiteral("Process done. Modified: 40, Unchanged: 0"));
    }

    // Stop answered while a big file is loading leaves it as it was; answered while it is
    // being saved, the save completes. Either way the row says what the disk holds.
    void stopOnABigFileInFlight_data()
    {
        QTest::addColumn<bool>("whileSaving");
        QTest::addColumn<QString>("bigStatus");
        QTest::addColumn<bool>("bigEdited");
        QTest::newRow("while loading") << false << "Unchange" << false;
        QTest::newRow("while saving") << true << "Changed" << true;
    }
    void stopOnABigFileInFlight()
    {
        QFETCH(bool, whileSaving);
        QFETCH(QString, bigStatus);
        QFETCH(bool, bigEdited);
        constexpr int kBigLines = 200000;
        RunFixture f(0);
        TForm1& w = *f.form;
        w.runJob().setJobs(1);  // the rows after the big one are not yet started
        for (int i = 0; i < 3; ++i) {
            const int lines = i == 1 ? kBigLines : 3;
            f.paths.push_back(f.writeFile(QStringLiteral("file%1.txt").arg(i), Lines("an old line", lines)));
            w.AddFile(f.paths.back());
        }
        f.chooseText("old", "new");
        if (whileSaving)
            f.held->holdSave(f.paths[1]);
        else
            f.held->holdRead(f.paths[1]);
        FormFixture::click(w.SpeedButton1);
        QVERIFY(f.waitHeld(1));
        f.dialogs.answers.push_back(true);
        FormFixture::click(w.SpeedButton11);
        f.held->release();
        QVERIFY(f.waitIdle());

        QCOMPARE((QStringList{f.status(0), f.status(1), f.status(2)}), (QStringList{"Changed", bigStatus, "Not reached"}));
        QCOMPARE(FormFixture::readFile(f.paths[0]), SavedLines("an new line", 3));
        QCOMPARE(FormFixture::readFile(f.paths[1]),
                 bigEdited ? SavedLines("an new line", kBigLines) : Lines("an old line", kBigLines));
        QCOMPARE(FormFixture::readFile(f.paths[2]), Lines("an old line", 3));
        QCOMPARE(FolderNames(f), ListedNames(3));
        QCOMPARE(f.statusBar(), QStringLiteral("Process done. Modified: %1, Stopped by user").arg(bigEdited ? 2 : 1));
    }

    // Closing the program mid-run stops it and waits for the save in flight: no file is left half-written.
    void theWindowGoingAwayMidRunWaitsForTheFileInFlight()
    {
        RunFixture f(4, 50);
        TForm1& w = *f.form;
        w.runJob().setJobs(1);
        f.held->holdSave(f.paths[1]);
        FormFixture::click(w.SpeedButton1);
        QVERIFY(f.waitHeld(1));
        std::thread letGo([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            f.held->release();
        });
        f.form.reset();
        letGo.join();

        QCOMPARE(FormFixture::readFile(f.paths[0]), SavedLines("an new line", 50));
        QCOMPARE(FormFixture::readFile(f.paths[1]), SavedLines("an new line", 50));
        QCOMPARE(FormFixture::readFile(f.paths[2]), Lines("an old line", 50));
        QCOMPARE(FormFixture::readFile(f.paths[3]), Lines("an old line", 50));
        QCOMPARE(FolderNames(f), ListedNames(4));
    }

    // A failure question raised on a worker is shown by the window, and its No lets the run go on.
    void aWorkersQuestionWaitsForTheWindowsAnswer()
    {
        FaultyFileSystem files;
        files.reason = "disk full";
        RunFixture f(3, 3, &files);
        TForm1& w = *f.form;
        w.runJob().setJobs(2);
        files.failWrites.insert(f.paths[1]);
        bool rowsShownWhileAsked = false;
        f.dialogs.onQuestion = [&] {
            // While the window asks, the worker waits: the row above is shown, the row itself is not.
            rowsShownWhileAsked = f.status(0) == QStringLiteral("Changed") && f.status(1) == QStringLiteral("New");
        };
        f.dialogs.answers = {false};
        FormFixture::click(w.SpeedButton1);
        QVERIFY(f.waitIdle());

        QVERIFY(rowsShownWhileAsked);
        QCOMPARE(f.dialogs.texts(), std::vector<std::string>{"Failed Save Result,do you want to stop editing?"});
        QCOMPARE((QStringList{f.status(0), f.status(1), f.status(2)}), (QStringList{"Changed", "Failed", "Changed"}));
        QCOMPARE(FormFixture::readFile(f.paths[1]), Lines("an old line", 3));
        QCOMPARE(f.statusBar(), QStringLiteral("Process done. Modified: 2, Unchanged: 0, Failed: 1"));
    }

    // Events from a worker arrive in order on the window's thread; once the window closes
    // the sink, a waiting question is answered Yes and what was queued is never shown.
    void theSinkBringsEventsOverAndLetsGoWhenClosed()
    {
        RecordingSink target;
        target.answers = {Answer::No};
        QueuedSink sink(target);
        Answer first = Answer::Yes;
        std::thread worker([&] {
            sink.rowStarted(0, "a");
            sink.progress(1);
            sink.rowFinished(0, RowStatus::Changed, {});
            first = sink.ask({Question::FailedSave, "b", "disk full"});
        });
        QVERIFY(QTest::qWaitFor([&] { return target.events.size() == 4; }, 20000));
        worker.join();
        QCOMPARE(first, Answer::No);
        QCOMPARE(target.events, (std::vector<std::string>{"row started 0 a", "progress 1", "row 0 Changed",
                                                          "ask Failed Save Result,do you want to stop editing? b: disk full"}));

        target.events.clear();
        std::promise<Answer> asked;
        std::thread waiting([&] {
            sink.rowStarted(1, "c");
            asked.set_value(sink.ask({Question::FailedRead, "c", "gone"}));
        });
        std::future<Answer> answer = asked.get_future();
        // The window's thread closes the sink without ever handling the queued question.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sink.close();
        waiting.join();
        QCOMPARE(answer.get(), Answer::Yes);
        sink.open();
        QCoreApplication::processEvents();
        QVERIFY(target.events.empty());
    }

    // The window's run uses a worker per core, as the command line does.
    void theWindowRunsOnEveryCore()
    {
        RunFixture f(1);
        QCOMPARE(f.form->runJob().jobs(), std::size_t(std::max(1u, std::thread::hardware_concurrency())));
    }
};

static RegisterUiTest<BackgroundRunTest> registerBackgroundRunTest;

#include "background_run_test.moc"
