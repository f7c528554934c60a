// Times the same "replace Text" run through the main window (offscreen, its run on
// the driver's threads while the window handles events) and through quenbrook-cli:
// over one big file and over many small files. Then how long Stop takes to end a
// run in the middle of the big file, and the file list's commands over many rows.
//
//   window_run_bench path/to/quenbrook-cli [megabytes=100] [files=20000]
//
// Prints one line per case: case, size, window time, quenbrook-cli time, ratio.
#include "platform/local_file_system.h"
#include "platform/qt/qt_event_pump.h"
#include "tests/ui/window_fakes.h"
#include "ui/Unit1.h"
#include "ui/pages/save_options.h"
#include "ui/pages/text_page.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const char* const kLine = "<p>an old line of some ordinary length, with old words in it</p>\r\n";
const char* const kShortDate = "14/12/2026";

template <typename Run>
double Milliseconds(Run run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void WriteFile(const QString& path, long lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    const QByteArray line(kLine);
    for (long i = 0; i < lines; ++i)
        file.write(line);
}

// Writes the documents anew, so that every run edits the same text.
std::vector<std::string> WriteDocuments(const QString& folder, long files, long linesEach)
{
    QDir().mkpath(folder);
    std::vector<std::string> paths;
    for (long i = 0; i < files; ++i) {
        const QString path = folder + QStringLiteral("/page%1.html").arg(i);
        WriteFile(path, linesEach);
        paths.push_back(path.toStdString());
    }
    return paths;
}

// Where the window keeps its run records, as the command line keeps its own: both sides
// record every run.
QString RecordsFolder()
{
    static QTemporaryDir folder;
    return folder.path() + QLatin1Char('/');
}

// The real window over the real file system, with scripted dialogs.
struct OffscreenWindow {
    LocalFileSystem files;
    FakeDialogs dialogs;
    FakeShell shell;
    FakeSettingsStore settings;
    FakeFileIcons icons;
    FakeFolderPicker folders;
    QtEventPump events;
    TForm1 form{WindowServices{files, dialogs, shell, settings, icons, folders, events,
                               [] { return std::string(kShortDate); }, {},
                               [] { return RecordsFolder().toStdString(); }}};

    OffscreenWindow() { form.show(); }
};

// Handles the window's events until its run has ended and been shown.
void WaitIdle(TForm1& form)
{
    QEventLoop loop;
    QObject::connect(&form, &TForm1::driverIdle, &loop, &QEventLoop::quit);
    if (form.driverBusy())
        loop.exec();
}

void ChooseTask(TForm1& form, const std::vector<std::string>& paths, const std::string& backups)
{
    for (const std::string& path : paths)
        form.AddFile(path);
    form.saveOptions->Edit44->setText(QString::fromStdString(backups));
    form.PageControl1->setCurrentIndex(1);
    form.PageControl2->setCurrentIndex(2);
    form.textPage->RichEdit2->setPlainText(QStringLiteral("old"));
    form.textPage->RichEdit4->setPlainText(QStringLiteral("new"));
}

double WindowRun(const std::vector<std::string>& paths, const std::string& backups)
{
    OffscreenWindow window;
    TForm1& form = window.form;
    ChooseTask(form, paths, backups);
    const double elapsed = Milliseconds([&] {
        form.SpeedButton1->click();
        WaitIdle(form);
    });
    if (form.fileList().row(0).Status != RowStatus::Changed)
        std::fprintf(stderr, "the window run changed nothing\n");
    return elapsed;
}

double CliRun(const QString& cli, const QTemporaryDir& work, const std::vector<std::string>& paths,
              const std::string& backups)
{
    const QString taskFile = work.filePath(QStringLiteral("task.json"));
    QFile task(taskFile);
    task.open(QIODevice::WriteOnly);
    task.write(QStringLiteral(R"({"TaskKind": "Replace", "ReplaceKind": "Text", "OldText": "old",)"
                              R"( "NewText": "new", "BackupFolder": "%1"})")
                   .arg(QString::fromStdString(backups))
                   .toUtf8());
    task.close();
    const QString listFile = work.filePath(QStringLiteral("list.txt"));
    QFile list(listFile);
    list.open(QIODevice::WriteOnly);
    for (const std::string& path : paths)
        list.write(QByteArray::fromStdString(path + "\n"));
    list.close();
    return Milliseconds([&] {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(cli, {QStringLiteral("--task"), taskFile, QStringLiteral("--list"), listFile});
        process.waitForFinished(-1);
    });
}

// The best of three runs each, taken in turns, since one run on a busy machine says little.
void CompareRuns(const char* name, const QString& cli, long files, long linesEach)
{
    QTemporaryDir work;
    const QString documents = work.filePath(QStringLiteral("docs"));
    const std::string backups = work.filePath(QStringLiteral("Backups")).toStdString();
    double window = 1e300;
    double command = 1e300;
    // Each run backs up into an empty folder (backups left by the run before would make
    // every name of the next one a conflict to resolve) and starts once the setup's writes
    // are on disk, so that neither side pays for them. The sides take turns going first.
    const auto fresh = [&] {
        QDir(QString::fromStdString(backups)).removeRecursively();
        std::vector<std::string> paths = WriteDocuments(documents, files, linesEach);
        ::sync();
        return paths;
    };
    for (int round = 0; round < 3; ++round) {
        if (round % 2 == 0)
            window = std::min(window, WindowRun(fresh(), backups));
        command = std::min(command, CliRun(cli, work, fresh(), backups));
        if (round % 2 == 1)
            window = std::min(window, WindowRun(fresh(), backups));
    }
    std::printf("%-12s %7ld files x %8ld lines   window %8.0f ms   cli %8.0f ms   ratio %.2f\n", name, files,
                linesEach, window, command, window / command);
}

// From the Yes to Stop until the window is idle again, the run stopped afterMs into a big file.
void TimeStop(long lines, int afterMs)
{
    QTemporaryDir work;
    const std::vector<std::string> paths = WriteDocuments(work.filePath(QStringLiteral("docs")), 1, lines);
    OffscreenWindow window;
    TForm1& form = window.form;
    ChooseTask(form, paths, work.filePath(QStringLiteral("Backups")).toStdString());
    window.dialogs.answers.push_back(true);
    double stopping = -1;
    QTimer::singleShot(afterMs, [&] {
        if (!form.RunInProgress())
            return;
        const auto start = std::chrono::steady_clock::now();
        form.SpeedButton11->click();
        WaitIdle(form);
        stopping = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    });
    form.SpeedButton1->click();
    WaitIdle(form);
    QCoreApplication::processEvents();
    if (stopping < 0)
        std::printf("%-12s %7ld lines   the run ended before Stop\n", "stop", lines);
    else
        std::printf("%-12s %7ld lines   Stop after %d ms ends the run in %6.1f ms\n", "stop", lines, afterMs, stopping);
}

void TimeListCommands(long rows)
{
    OffscreenWindow window;
    TForm1& form = window.form;
    std::vector<std::string> paths;
    for (long i = 0; i < rows; ++i)
        paths.push_back("/srv/site/page" + std::to_string((i * 7919) % rows) + ".html");
    window.dialogs.chosenFiles.push_back(paths);
    const auto time = [rows](const char* name, const std::function<void()>& command) {
        std::printf("%-12s %7ld rows   %8.0f ms\n", name, rows, Milliseconds([&] {
                        command();
                        QCoreApplication::processEvents();
                    }));
    };
    time("add files", [&] { form.SpeedButton5Click(); });
    time("sort", [&] { form.ListView1ColumnClick(0); });
    time("invert", [&] { form.InvertSelect1Click(); });
    time("delete", [&] { form.SpeedButton14Click(); });
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_run_bench path/to/quenbrook-cli [megabytes] [files]\n");
        return 2;
    }
    const QString cli = QString::fromLocal8Bit(argv[1]);
    const long megabytes = argc > 2 ? std::atol(argv[2]) : 100;
    const long files = argc > 3 ? std::atol(argv[3]) : 20000;
    CompareRuns("big file", cli, 1, megabytes * 1000000 / static_cast<long>(std::strlen(kLine)));
    CompareRuns("small files", cli, files, 3);
    for (const int afterMs : {100, 250, 400})
        TimeStop(megabytes * 1000000 / static_cast<long>(std::strlen(kLine)), afterMs);
    TimeListCommands(100000);
    return 0;
}
