/*
 * Checks the Qt side of the platform services: dialog filters, opening files and addresses, file
 * icons, stored settings and event handling. Tests with a _data partner run once per row of that
 * partner's table. Requests to the desktop are caught by URL handlers, and settings go to a
 * temporary folder, so the user's own desktop and settings stay out of the results. URL handlers
 * and the current folder belong to the whole process, so the tests that change them put them back.
 */
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_file_icons.h"
#include "platform/qt/qt_settings_store.h"
#include "platform/qt/qt_shell.h"
#include "tests/ui/ui_test_registry.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Counts the QEvent::User events delivered to it and leaves other events to QObject. Posting one
// and then reading seen shows whether a pump call delivered it.
class EventCounter : public QObject {
public:
    int seen = 0;
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++seen;
        return true;
    }
};

// Takes the desktop's URL requests instead of the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// Answers yes for any address, so the result does not depend on which programs the test machine
// has.
bool EveryAddressHasAProgram(const QUrl&) { return true; }

}  // namespace

class QtServicesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(settingsFolder.isValid());
        // The path applies to QSettings objects created later, so it must be set before the first
        // store is made.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    }

    void openDialogFilterBecomesQtFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qtFilter");
        // Names and patterns alternate between the bars. The pattern list in a name's brackets is
        // dropped and rebuilt from the pattern part, with spaces for semicolons, and *.* becomes
        // *, which also matches names without a dot.
        QTest::newRow("the Add Files filter")
            << "Html files(*.htm;*.html)|*.htm;*.html|Text files(*.txt)|*.txt|All files(*.*)|*.*"
            << "Html files (*.htm *.html);;Text files (*.txt);;All files (*)";
        QTest::newRow("name without patterns") << "Logs|*.log" << "Logs (*.log)";
        QTest::newRow("empty") << "" << "";
    }
    void openDialogFilterBecomesQtFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, qtFilter);
        QCOMPARE(QString::fromStdString(QtFileDialogFilter(filter.toStdString())), qtFilter);
    }

    // A preview of a script must show its text, never run it.
    void previewsThatWouldRunOpenAsText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("runs");
        QTest::newRow("web page") << "index.html-Preview1.html" << false << false;
        QTest::newRow("plain text") << "notes.txt-Preview1.txt" << false << false;
        QTest::newRow("php source") << "page.php-Preview1.php" << false << false;
        QTest::newRow("shell script") << "build.sh-Preview1.sh" << false << true;
        QTest::newRow("desktop launcher") << "app.desktop-Preview1.desktop" << false << true;
        QTest::newRow("windows program") << "setup.exe-Preview1.exe" << false << true;
        // The name has no extension, so only the execute permission set by the test can make this
        // one count as running.
        QTest::newRow("executable text") << "tool-Preview1" << true << true;
    }
    void previewsThatWouldRunOpenAsText()
    {
        QFETCH(QString, name);
        QFETCH(bool, executable);
        QFETCH(bool, runs);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("plain words\n");
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        QCOMPARE(RunsWhenOpened(path.toStdString()), runs);
    }

    // Addresses reach the desktop as they are; anything else is a local path.
    void shellOpensAddressesAsTheyAreAndPathsAsFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QUrl>("opened");
        // The %20 is already an escape and must reach the desktop as a space in the path, not
        // escaped a second time.
        QTest::newRow("local page address")
            << "file:///opt/quenbrook/help/source%20tree/index.html"
            << QUrl::fromLocalFile(QStringLiteral("/opt/quenbrook/help/source tree/index.html"));
        QTest::newRow("web page") << "https://www.tolvarin.example/quenbrook/help.html"
                                  << QUrl(QStringLiteral("https://www.tolvarin.example/quenbrook/help.html"));
        QTest::newRow("plain web page") << "http://example.org/a?b=c" << QUrl(QStringLiteral("http://example.org/a?b=c"));
        QTest::newRow("folder") << "/srv/results/" << QUrl::fromLocalFile(QStringLiteral("/srv/results/"));
        // Parsed as a URL, the text after # would become a fragment and be lost from the path.
        QTest::newRow("path with a hash and spaces")
            << "/srv/a #1/file.txt" << QUrl::fromLocalFile(QStringLiteral("/srv/a #1/file.txt"));
        // Without slashes after the colon this is a relative file name, so it must not be taken
        // for a file address.
        QTest::newRow("relative name that looks like a scheme")
            << "file:notes.txt" << QUrl::fromLocalFile(QStringLiteral("file:notes.txt"));
    }
    void shellOpensAddressesAsTheyAreAndPathsAsFiles()
    {
        QFETCH(QString, text);
        QFETCH(QUrl, opened);
        UrlRecorder recorder;
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
        QtShell(EveryAddressHasAProgram).open(text.toStdString());
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        // Compared after the handlers are removed, because a failed QCOMPARE returns at once and
        // would leave them set for later tests.
        QCOMPARE(recorder.opened, QList<QUrl>{opened});
    }

    // A preview is a local file, even one whose relative path reads like a web address.
    void previewsAreAlwaysLocalFiles()
    {
        QTemporaryDir folder;
        const QString startFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        QVERIFY(QDir().mkpath(QStringLiteral("http:/x")));
        QFile file(QStringLiteral("http:/x/page.html"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        // Catches a wrong turn to the web: the request would land in the recorder and fail the
        // compare.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
        QtShell(EveryAddressHasAProgram).openForViewing("http://x/page.html");
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDir::setCurrent(startFolder);
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(folder.filePath(QStringLiteral("http:/x/page.html")))});
    }

    void fileIconsShareOneIndexPerIcon()
    {
        QTemporaryDir folder;
        const auto make = [&folder](const char* name) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            file.open(QIODevice::WriteOnly);
            return file.fileName().toStdString();
        };
        QtFileIcons icons;
        const int first = icons.iconIndex(make("a.txt"));
        QVERIFY(first > 2);  // 0 to 2 are the generic icons
        QCOMPARE(icons.iconIndex(make("b.txt")), first);
        QVERIFY(!icons.icon(first).isNull());
        // A file that does not exist gets the generic icon 0.
        QCOMPARE(icons.iconIndex(folder.filePath(QStringLiteral("missing.txt")).toStdString()), 0);
        QVERIFY(!icons.icon(2).isNull());
        QVERIFY(!icons.icon(12345).isNull());
    }

    void settingsKeepStringsOnly()
    {
        {
            QtSettingsStore store;
            QVERIFY(!store.readString("LastDir").has_value());
            // Leaving this scope destroys the store, so the value read below comes through a
            // second one. The path holds a UTF-8 letter outside ASCII, which must survive the way
            // through.
            store.writeString("LastDir", "/home/\xc3\xa9/");
        }
        QtSettingsStore reopened;
        QCOMPARE(reopened.readString("LastDir").value_or("missing"), std::string("/home/\xc3\xa9/"));

        // A number stored by other means must read as absent, not as the text 42.
        QSettings("Tolvarin", "Quenbrook").setValue("Resultsdir", 42);
        QVERIFY(!QtSettingsStore().readString("Resultsdir").has_value());
    }

    void eventPumpHandlesEventsOncePerSlice()
    {
        EventCounter counter;
        QtEventPump everyCall(std::chrono::milliseconds(0));
        QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
        everyCall.handlePendingEvents();
        QCOMPARE(counter.seen, 1);

        QtEventPump slow(std::chrono::hours(1));
        QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
        slow.handlePendingEvents();  // the first call always handles
        QCOMPARE(counter.seen, 2);
        QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
        // The hour since the last handling is not over, so the event stays queued until everyCall
        // takes it and the count goes from 2 to 3.
        slow.handlePendingEvents();
        QCOMPARE(counter.seen, 2);
        everyCall.handlePendingEvents();
        QCOMPARE(counter.seen, 3);
    }

private:
    QTemporaryDir settingsFolder;
};

static RegisterUiTest<QtServicesTest> registerQtServicesTest;

#include "qt_services_test.moc"
