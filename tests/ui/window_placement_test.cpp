#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"

#include <QHeaderView>
#include <QPlainTextEdit>

class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartShowsTheClassicSizeAndTheWindowMayGrow()
    {
        FormFixture f;
        TForm1& w = *f.form;
        const QSize classic = w.size();
        QCOMPARE(classic, w.minimumSize());
        w.resize(classic + QSize(400, 300));
        QTRY_COMPARE(w.size(), classic + QSize(400, 300));
        // The list and the multi-line boxes take the extra room.
        QVERIFY(w.ListView1->height() > 300);
        f.clickTab(w.PageControl1, 2);
        QTRY_VERIFY(w.insertPage->RichEdit3->width() > 900 && w.insertPage->RichEdit3->height() > 500);
        w.resize(QSize(300, 200));
        QCOMPARE(w.size(), classic);
    }

    void sizePlaceAndStatusColumnComeBackAtTheNextStart()
    {
        FormFixture f;
        f.form->AddFile("/a.txt");
        f.form->resize(f.form->minimumSize() + QSize(250, 120));
        f.form->move(40, 30);
        // The status column gets what column 0 leaves: in a viewport 600 wide, column 0 becomes
        // 460 and 140 remain.
        f.form->ListView1->horizontalHeader()->resizeSection(0, f.form->ListView1->viewport()->width() - 140);
        QCOMPARE(f.form->ListView1->statusColumnWidth(), 140);
        const QSize size = f.form->size();
        const QPoint place = f.form->pos();
        QVERIFY(f.form->close());
        QVERIFY(f.settings.values.count("WindowGeometry") == 1);
        QCOMPARE(f.settings.values.at("StatusColumnWidth"), std::string("140"));

        const std::unique_ptr<TForm1> again = f.makeForm(f.localFiles);
        again->show();
        QVERIFY(QTest::qWaitForWindowExposed(again.get()));
        QCOMPARE(again->size(), size);
        QCOMPARE(again->pos(), place);
        QCOMPARE(again->ListView1->statusColumnWidth(), 140);
        // Checks the column as laid out, not just the width the view reports for it.
        QCOMPARE(again->ListView1->columnWidth(1), 140);
    }

    // A damaged or hand-edited setting leaves the classic start.
    void unreadableSettingsAreIgnored()
    {
        FormFixture f;
        const QSize classic = f.form->minimumSize();
        f.settings.values["WindowGeometry"] = "not a geometry";
        f.settings.values["StatusColumnWidth"] = "wide";
        const std::unique_ptr<TForm1> again = f.makeForm(f.localFiles);
        QCOMPARE(again->size(), classic);
        QCOMPARE(again->ListView1->statusColumnWidth(), again->ListView1->fittedStatusWidth());
        f.settings.values["StatusColumnWidth"] = "3";  // narrower than the status texts
        const std::unique_ptr<TForm1> third = f.makeForm(f.localFiles);
        QCOMPARE(third->ListView1->statusColumnWidth(), third->ListView1->fittedStatusWidth());
    }
};

static RegisterUiTest<WindowPlacementTest> registerWindowPlacementTest;

#include "window_placement_test.moc"
