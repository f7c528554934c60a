#include "platform/qt/qt_settings_store.h"
#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QTimer>

#include <optional>

namespace {

// An upper limit, ten times the 200 ms interval checked below; the waits end as soon as their
// condition holds.
constexpr int kTimerWaitMs = 2000;

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void windowsAreCreatedHiddenInTheirOrder()
    {
        FormFixture f;
        TForm1& w = *f.form;
        QVERIFY(w.Form2 && w.Form4 && w.Form3);
        const QObjectList children = w.children();
        // Qt lists children in the order they were added, so indexes show the order of creation.
        // indexOf gives -1 for an object that is not a child, which is why the first window is
        // checked against 0 before the others are compared with it.
        const auto at = [&children](QObject* window) { return children.indexOf(window); };
        QVERIFY(at(w.Form2) >= 0);
        QVERIFY(at(w.Form2) < at(w.Form4));
        QVERIFY(at(w.Form4) < at(w.Form3));
        for (QWidget* dialog : std::initializer_list<QWidget*>{w.Form2, w.Form4, w.Form3}) {
            QVERIFY2(!dialog->isVisible(), qPrintable(dialog->objectName()));
            // A dialog can be a child in the object tree and still be a top-level window of its
            // own.
            QVERIFY2(dialog->isWindow(), qPrintable(dialog->objectName()));
        }
    }

    void firstStartMakesTheDataFolderButNotBackups()
    {
        FormFixture f(nullptr, true);
        TForm1& w = *f.form;
        QVERIFY(w.saveOptions->Edit1->text().isEmpty());
        QVERIFY(w.Timer1->isActive());
        QCOMPARE(w.Timer1->interval(), 200);
        QVERIFY(w.AppDataFolder.empty());

        QTRY_VERIFY_WITH_TIMEOUT(!w.saveOptions->Edit44->text().isEmpty(), kTimerWaitMs);
        const QString data = f.folder.filePath(QStringLiteral("data"));
        const QString expectedFolder = Native(data + QStringLiteral("/Tolvarin/Quenbrook/"));
        QCOMPARE(QString::fromStdString(w.AppDataFolder), expectedFolder);
        QCOMPARE(w.saveOptions->Edit44->text(), expectedFolder + QStringLiteral("Backups"));
        QCOMPARE(w.saveOptions->Edit44->toolTip(), w.saveOptions->Edit44->text());
        QVERIFY(QDir(data + QStringLiteral("/Tolvarin/Quenbrook")).exists());
        QVERIFY(!QDir(data + QStringLiteral("/Tolvarin/Quenbrook/Backups")).exists());
        QVERIFY(!w.Timer1->isActive());
        QVERIFY(f.settings.values.empty());
        QVERIFY(f.dialogs.shown.empty());
    }

    void theTimerFiresOnce()
    {
        FormFixture f(nullptr, true);
        TForm1& w = *f.form;
        QTRY_VERIFY_WITH_TIMEOUT(!w.saveOptions->Edit44->text().isEmpty(), kTimerWaitMs);
        w.saveOptions->Edit44->setText(QStringLiteral("typed by the user"));
        QTest::qWait(500);
        QCOMPARE(w.saveOptions->Edit44->text(), QStringLiteral("typed by the user"));
    }

    // Folders made relative to the current folder would land wherever the program was started.
    void withoutADataLocationNoFolderIsMade()
    {
        FormFixture f;
        TForm1& w = *f.form;
        const bool strayBefore = QDir(QStringLiteral("Tolvarin")).exists();
        QTRY_VERIFY_WITH_TIMEOUT(!w.Timer1->isActive(), kTimerWaitMs);
        QVERIFY(w.AppDataFolder.empty());
        QVERIFY(w.saveOptions->Edit44->text().isEmpty());
        QCOMPARE(QDir(QStringLiteral("Tolvarin")).exists(), strayBefore);
    }

    void theResultsFolderIsRestoredIntoItsBoxAndTooltip()
    {
        FormFixture f;
        f.settings.values["Resultsdir"] = "/srv/out put/ ";
        const std::unique_ptr<TForm1> restarted = f.makeForm(f.localFiles);
        QCOMPARE(restarted->saveOptions->Edit1->text(), QStringLiteral("/srv/out put/ "));
        QCOMPARE(restarted->saveOptions->Edit1->toolTip(), restarted->saveOptions->Edit1->text());
        QVERIFY(restarted->saveOptions->Edit44->text().isEmpty());  // the backup box is never restored
    }

    void closeSavesTheResultsFolderOnlyWhenItExists_data()
    {
        QTest::addColumn<QString>("boxText");   // "<tmp>" stands for the temporary folder
        QTest::addColumn<bool>("saved");
        QTest::newRow("existing folder") << "<tmp>" << true;
        QTest::newRow("existing folder with separator") << "<tmp>/" << true;
        QTest::newRow("spaces around it: not trimmed") << " <tmp>" << false;
        QTest::newRow("deleted folder") << "<tmp>/gone" << false;
        QTest::newRow("a file, not a folder") << "<tmp>/file.txt" << false;
        QTest::newRow("empty box") << "" << false;
    }
    void closeSavesTheResultsFolderOnlyWhenItExists()
    {
        QFETCH(QString, boxText);
        QFETCH(bool, saved);
        FormFixture f;
        f.writeFile(QStringLiteral("file.txt"), "x");
        f.settings.values["Resultsdir"] = "/older/value/";
        const QString text = QString(boxText).replace(QStringLiteral("<tmp>"), f.folder.path());
        f.form->saveOptions->Edit1->setText(text);
        QVERIFY(f.form->close());
        QCOMPARE(QString::fromStdString(f.settings.values["Resultsdir"]),
                 saved ? text : QStringLiteral("/older/value/"));
    }

    void aRestartRestoresTheResultsFolderOfTheLastClose()
    {
        FormFixture f;
        const QString kept = f.folder.path() + QStringLiteral("/");
        f.form->saveOptions->Edit1->setText(kept);
        QVERIFY(f.form->close());
        f.form.reset();

        const std::unique_ptr<TForm1> restarted = f.makeForm(f.localFiles);
        QCOMPARE(restarted->saveOptions->Edit1->text(), kept);

        // Deleted before the next close: the value saved before stays.
        restarted->saveOptions->Edit1->setText(f.folder.filePath(QStringLiteral("removed")));
        QVERIFY(restarted->close());
        QCOMPARE(f.makeForm(f.localFiles)->saveOptions->Edit1->text(), kept);
    }

    // A value of another type in the real settings store reads as missing, without a word.
    void aResultsFolderStoredAsANumberLeavesTheBoxEmpty()
    {
        QTemporaryDir settingsFolder;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        QSettings("Tolvarin", "Quenbrook").setValue("Resultsdir", 42);
        FormFixture f;
        QtSettingsStore store;
        TForm1 w(WindowServices{f.localFiles, f.dialogs, f.shell, store, f.icons, f.folders, f.events,
                                [] { return std::string("14/12/2026"); }, {}, {}});
        QVERIFY(w.saveOptions->Edit1->text().isEmpty());
        QVERIFY(f.dialogs.shown.empty());
        QSettings("Tolvarin", "Quenbrook").remove("Resultsdir");
    }
};

static RegisterUiTest<StartupTest> registerStartupTest;

#include "startup_test.moc"
