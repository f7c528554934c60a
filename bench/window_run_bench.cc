// Times one full run of "replace Text" over a big file: through the main window
// (offscreen, handling its events as a user's run does), through the run driver
// alone, and, when its path is given, through quenbrook-cli. Then the file list's
// commands over as many rows as the file has lines.
//
//   window_run_bench [lines] [path/to/quenbrook-cli]
//
// Prints one line per case: case, size, time.
#include "platform/file_system.h"
#include "platform/qt/qt_event_pump.h"
#include "run/run_driver.h"
#include "tests/ui/window_fakes.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const kLine = "<p>an old line of some ordinary length, with old words in it</p>\n";

class SilentFrontEnd final : public RunFrontEnd {
public:
    void runStarted(std::size_t) override {}
    void setProgress(std::size_t) override {}
    void setStatusText(const std::string&) override {}
    void rowStatusChanged(std::size_t) override {}
    void runFinished() override {}
    void foldersChanged(const std::string&, const std::string&) override {}
    void folderCheckFailed() override {}
    bool ask(const std::string&) override { return false; }
    void inform(const std::string& message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
    void reportFailure(const std::string& path, const std::string& reason) override
    {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), reason.c_str());
    }
    void openPreview(const std::string&) override {}
    void yield() override {}
};

std::string WriteBigFile(const QTemporaryDir& folder, long lines)
{
    const QString path = folder.filePath(QStringLiteral("big.html"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    const QByteArray line(kLine);
    for (long i = 0; i < lines; ++i)
        file.write(line);
    return path.toStdString();
}

template <typename Run>
void Time(const char* name, long lines, Run run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%-14s %9ld lines %10.1f ms\n", name, lines, elapsed.count());
}

EditTask ReplaceTextTask(const std::string& backupFolder)
{
    EditTask task;
    task.TaskKind = TaskKind::Replace;
    task.ReplaceKind = ReplaceKind::Text;
    task.text.OldText = {u"old"};
    task.text.NewText = {u"new"};
    task.save.BackupFolder = backupFolder;
    return task;
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const long lines = argc > 1 ? std::atol(argv[1]) : 200000;
    QTemporaryDir folder;
    const std::string backups = folder.filePath(QStringLiteral("Backups")).toStdString();

    {
        LocalFileSystem files;
        FakeDialogs dialogs;
        FakeShell shell;
        FakeSettingsStore settings;
        FakeFileIcons icons;
        FakeFolderPicker folders;
        QtEventPump events;
        TForm1 form(WindowServices{files, dialogs, shell, settings, icons, folders, events,
                                   [] { return std::string("14/12/2026"); }, {}});
        form.show();
        form.AddFile(WriteBigFile(folder, lines));
        form.Edit44->setText(QString::fromStdString(backups));
        form.PageControl1->setCurrentIndex(1);
        form.PageControl2->setCurrentIndex(2);
        form.RichEdit2->setPlainText(QStringLiteral("old"));
        form.RichEdit4->setPlainText(QStringLiteral("new"));
        Time("window", lines, [&] { form.SpeedButton1->click(); });
        if (form.fileList().row(0).Status != kStatusChanged)
            std::fprintf(stderr, "the window run changed nothing\n");
    }
    {
        LocalFileSystem files;
        SilentFrontEnd frontEnd;
        RunDriver driver(files, frontEnd, [] { return std::string("14/12/2026"); });
        FileList list;
        list.AddFile(WriteBigFile(folder, lines));
        Time("run driver", lines, [&] { driver.run(list, ReplaceTextTask(backups), false); });
    }
    if (argc > 2) {
        const std::string path = WriteBigFile(folder, lines);
        const QString taskFile = folder.filePath(QStringLiteral("task.json"));
        QFile task(taskFile);
        task.open(QIODevice::WriteOnly);
        task.write(QStringLiteral(R"({"TaskKind": "Replace", "ReplaceKind": "Text", "OldText": "old",)"
                                  R"( "NewText": "new", "BackupFolder": "%1"})")
                       .arg(QString::fromStdString(backups))
                       .toUtf8());
        task.close();
        Time("quenbrook-cli", lines, [&] {
            QProcess cli;
            cli.start(QString::fromLocal8Bit(argv[2]),
                      {QStringLiteral("--task"), taskFile, QString::fromStdString(path)});
            cli.waitForFinished(-1);
        });
    }
    {
        LocalFileSystem files;
        FakeDialogs dialogs;
        FakeShell shell;
        FakeSettingsStore settings;
        FakeFileIcons icons;
        FakeFolderPicker folders;
        QtEventPump events;
        TForm1 form(WindowServices{files, dialogs, shell, settings, icons, folders, events,
                                   [] { return std::string("14/12/2026"); }, {}});
        form.show();
        std::vector<std::string> paths;
        for (long i = 0; i < lines; ++i)
            paths.push_back("/srv/site/page" + std::to_string((i * 7919) % lines) + ".html");
        dialogs.chosenFiles.push_back(paths);
        Time("add files", lines, [&] { form.SpeedButton5Click(); QCoreApplication::processEvents(); });
        Time("sort", lines, [&] { form.ListView1ColumnClick(0); QCoreApplication::processEvents(); });
        Time("invert select", lines, [&] { form.InvertSelect1Click(); QCoreApplication::processEvents(); });
        Time("delete", lines, [&] { form.SpeedButton14Click(); QCoreApplication::processEvents(); });
    }
    return 0;
}
