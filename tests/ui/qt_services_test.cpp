#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_settings_store.h"
#include "tests/ui/ui_test_registry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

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

}  // namespace

class QtServicesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(settingsFolder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    }

    void openDialogFilterBecomesQtFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qtFilter");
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

    void settingsKeepStringsOnly()
    {
        {
            QtSettingsStore store;
            QVERIFY(!store.readString("LastDir").has_value());
            store.writeString("LastDir", "/home/\xc3\xa9/");
        }
        QtSettingsStore reopened;
        QCOMPARE(reopened.readString("LastDir").value_or("missing"), std::string("/home/\xc3\xa9/"));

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
