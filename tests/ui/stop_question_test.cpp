#include "platform/temporary_name.h"
#include "tests/fakes/gated_file_system.h"
#include "tests/ui/run_fixture.h"
#include "tests/ui/ui_test_registry.h"

#include <QDirIterator>
#include <QToolButton>

#include <map>

namespace {

constexpr int kFiles = 300;
// Writes let through before the gate shuts: some files are edited before the press.
constexpr std::size_t kWritesBeforeThePress = 40;

// The window's file system lets some writes through and holds the later ones at their start.
struct Gate {
    GatedFileSystem gate;
};

struct StopFixture : Gate, RunFixture {
    StopFixture() : RunFixture(kFiles, 3, &gate) { form->runJob().setJobs(4); }
    // A failed check must not leave the window waiting for a write at the gate.
    ~StopFixture() { gate.open(); }
};

// Every file under the temporary folder but temporaries, with its bytes.
std::map<QString, QByteArray> Disk(const StopFixture& f)
{
    std::map<QString, QByteArray> files;
    QDirIterator entries(f.folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (!IsTemporaryName(entries.fileName().toStdString()))
            files[path] = FormFixture::readFile(path.toStdString());
    }
    return files;
}

}  // namespace

// Stop, or Exit during a run, holds the run while its question waits: nothing is written
// from the press until the answer, Yes writes nothing more, and No lets every file be edited.
class StopQuestionTest : public QObject {
    Q_OBJECT
private slots:
    void nothingIsWrittenWhileTheStopQuestionWaits_data()
    {
        QTest::addColumn<bool>("exit");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Stop, Yes") << false << true;
        QTest::newRow("Stop, No") << false << false;
        QTest::newRow("Exit, Yes") << true << true;
        QTest::newRow("Exit, No") << true << false;
    }
    void nothingIsWrittenWhileTheStopQuestionWaits()
    {
        QFETCH(bool, exit);
        QFETCH(bool, yes);
        StopFixture f;
        TForm1& w = *f.form;
        f.gate.shutAfter(kWritesBeforeThePress);
        std::map<QString, QByteArray> atThePress;
        bool stillWhileAsked = false;
        bool nothingWrittenWhileAsked = false;
        f.dialogs.onQuestion = [&] {
            // Every write of the run waits at its start: what is on disk now is what the press found.
            atThePress = Disk(f);
            // Let go, the files in flight go as far as the hold lets them; the window's events go on.
            f.gate.open();
            stillWhileAsked = QTest::qWaitFor([&] { return w.runJob().still(); }, 20000);
            nothingWrittenWhileAsked = Disk(f) == atThePress;
            f.dialogs.answers.push_back(yes);
        };
        FormFixture::click(w.SpeedButton1);
        // The window shows the run (Stop is enabled) once it handles the run's first events.
        QVERIFY(QTest::qWaitFor(
            [&] { return w.SpeedButton11->isEnabled() && !f.gate.waiting().empty() && f.gate.inFlight() == 0; },
            20000));
        FormFixture::click(exit ? w.SpeedButton2 : w.SpeedButton11);
        QVERIFY(f.waitIdle());

        QCOMPARE(f.dialogs.texts(), std::vector<std::string>{"Do you want to stop editing?"});
        QVERIFY(stillWhileAsked);
        QVERIFY(nothingWrittenWhileAsked);
        QVERIFY(w.isVisible());
        int changed = 0;
        for (int row = 0; row < kFiles; ++row) {
            const bool edited = FormFixture::readFile(f.paths[row]) == SavedLines("an new line", 3);
            // A file the stopped run left alone says so: it is not a file no run has been over yet.
            QCOMPARE(f.status(row), edited ? QStringLiteral("Changed") : QStringLiteral("Not reached"));
            changed += edited ? 1 : 0;
        }
        if (yes) {
            QVERIFY(Disk(f) == atThePress);
            QVERIFY(changed > 0 && changed < kFiles);
            QCOMPARE(f.statusBar(), QStringLiteral("Process done. Modified: %1, Stopped by user").arg(changed));
        } else {
            QCOMPARE(changed, kFiles);
            QCOMPARE(f.statusBar(), QStringLiteral("Process done. Modified: %1, Unchanged: 0").arg(kFiles));
        }
    }
};

static RegisterUiTest<StopQuestionTest> registerStopQuestionTest;

#include "stop_question_test.moc"
