#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"
#include "ui/Unit4.h"
#include "ui/start_paths.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <vector>

namespace {

// GNU realpath without following links (-s) or needing the path to exist (-m), run in folder.
std::string RealpathIn(const QString& folder, const std::string& path)
{
    QProcess realpath;
    realpath.setWorkingDirectory(folder);
    realpath.start(QStringLiteral("realpath"), {QStringLiteral("-s"), QStringLiteral("-m"), QStringLiteral("--"),
                                                QString::fromStdString(path)});
    if (!realpath.waitForFinished() || realpath.exitCode() != 0)
        return "realpath failed";
    return realpath.readAllStandardOutput().trimmed().toStdString();
}

}  // namespace

class StartPathsTest : public QObject {
    Q_OBJECT
private slots:
    void relativePathsAreTakenFromTheStartFolder()
    {
        QTemporaryDir scratch;
        QVERIFY(QDir(scratch.path()).mkpath(QStringLiteral("home/user/site")));
        const QString start = scratch.filePath(QStringLiteral("home/user"));
        for (const char* path : {"a.txt", "site", "site/", "./site/./page.html", "../other//x.txt", ".", "..",
                                 "../../../../../../../..", "not here/b.txt", "/abs/./c.txt", "/abs/d/"}) {
            const std::string expected = RealpathIn(start, path);
            QCOMPARE(StartPathFrom(start.toStdString(), path), expected);
        }
        // Names are the system's bytes: one that is not UTF-8 comes back as it went in.
        QCOMPARE(StartPathFrom("/tmp", "caf\xe9/./x.txt"), std::string("/tmp/caf\xe9/x.txt"));
    }

    // Files join the list in their order, each folder opens the scan dialog on it in
    // turn, and a scan cancelled leaves the next folder its own.
    void filesAreListedAndEachFolderOpensTheScan()
    {
        FormFixture f;
        TForm1& w = *f.form;
        QVERIFY(QDir(f.folder.path()).mkpath(QStringLiteral("sub/deeper")));
        QVERIFY(QDir(f.folder.path()).mkpath(QStringLiteral("other")));
        const std::string a = f.writeFile(QStringLiteral("a.txt"), "a");
        const std::string b = f.writeFile(QStringLiteral("b.html"), "b");
        const std::string c = f.writeFile(QStringLiteral("sub/deeper/c.htm"), "c");
        f.writeFile(QStringLiteral("other/e.htm"), "e");
        const std::string third = f.writeFile(QStringLiteral("sub/f.html"), "f");

        std::vector<std::string> shownFolders;
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, w.Form4, [&] {
            if (!w.Form4->isVisible())
                return;
            shownFolders.push_back(w.Form4->Edit1->text().toStdString());
            FormFixture::click(shownFolders.size() == 2 ? w.Form4->Button2 : w.Form4->Button1);
        });
        answer.start();
        OpenStartPaths(w, {"a.txt", "", "sub/deeper", "./b.html", "other/", "a.txt", "sub/f.html"},
                       f.folder.path().toStdString());
        answer.stop();

        const std::vector<std::string> expectedFolders{f.path(QStringLiteral("sub/deeper")),
                                                       f.path(QStringLiteral("other"))};
        QCOMPARE(shownFolders, expectedFolders);
        QVERIFY(!w.Form4->isVisible());
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < w.fileList().size(); ++i)
            rows.push_back(w.fileList().row(i).Path);
        QCOMPARE(rows, (std::vector<std::string>{a, c, b, third}));
        QCOMPARE(w.StatusPanel->text(), QStringLiteral("4 files"));
    }

    void noPathsLeaveTheWindowAsItWas()
    {
        FormFixture f;
        OpenStartPaths(*f.form, {}, f.folder.path().toStdString());
        QVERIFY(f.form->fileList().empty());
        QVERIFY(!f.form->Form4->isVisible());
    }
};

static RegisterUiTest<StartPathsTest> registerStartPathsTest;

#include "start_paths_test.moc"
