/*
 * Drives the main window's file list with key, mouse, drag and resize events and reads the result
 * back from the view, its model and the window's own list. AddRows() and Drop() fill the list,
 * directly or through drag events, and CheckColumnsFill() holds the width rule that several tests
 * repeat after a change. Where rows are added or the window is resized, events are run before
 * widths are read. Each test starts from a fresh FormFixture.
 */
#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"
#include "ui/Unit4.h"
#include "ui/file_list_model.h"
#include "ui/file_list_view.h"
#include "ui/form_widgets.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// Numbers the files from 0 on each call: a count of 3 gives page0.html to page2.html. The paths
// need not exist on disk. The event run at the end lets pending layout work finish, so column
// widths can be read straight after the call.
void AddRows(TForm1& form, int count, const std::string& folder = "/home/user/Documents/site/")
{
    for (int i = 0; i < count; ++i)
        form.AddFile(folder + "page" + std::to_string(i) + ".html");
    QCoreApplication::processEvents();
}

// The columns share the view's width exactly: nothing past its right edge, no room left over.
void CheckColumnsFill(const TForm1& form, const char* when)
{
    // The check macros return only from this function when they fail. The test is marked as
    // failed, but the caller carries on, and the text in "when" tells which call it was.
    const QTableView* view = form.ListView1;
    QVERIFY2(!view->horizontalScrollBar()->isVisible(), when);
    QVERIFY2(view->horizontalScrollBar()->maximum() == 0, when);
    QCOMPARE(view->columnWidth(0) + view->columnWidth(1), view->viewport()->width());
    QVERIFY2(view->columnViewportPosition(1) + view->columnWidth(1) <= view->viewport()->width(), when);
    // Status must be wider than every text that statusColumnTexts() returns, by more than 4
    // pixels, measured in the view's own font.
    for (const QString& status : FileListModel::statusColumnTexts())
        QVERIFY2(view->columnWidth(1) > view->fontMetrics().horizontalAdvance(status) + 4, when);
}

// Plays a drag in the order Qt delivers it, enter first and then drop, at the centre of the
// viewport, which receives an item view's drag events. sendEvent() returns after the event is
// handled, so the mime data on the stack outlives both events, even when the drop opens a dialog.
// The drop is sent whether or not the enter was accepted.
void Drop(TForm1& form, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPointF at = form.ListView1->viewport()->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.ListView1->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.ListView1->viewport(), &drop);
}

}  // namespace

class ListViewTest : public QObject {
    Q_OBJECT
private slots:
    // 17 rows brought the vertical scroll bar, which pushed Status out of the view.
    void statusColumnStaysInViewAtAnyRowCount()
    {
        FormFixture f;
        TForm1& w = *f.form;
        CheckColumnsFill(w, "empty");
        int added = 0;
        for (int rows : {16, 17, 18, 400}) {
            AddRows(w, rows - added);
            added = rows;
            CheckColumnsFill(w, qPrintable(QString::number(rows) + " rows"));
        }
        QVERIFY(w.ListView1->verticalScrollBar()->isVisible());
        // A row whose status is the longest text still shows it whole.
        w.fileList().setStatus(0, RowStatus::Unchanged);
        CheckColumnsFill(w, "a long status");
    }

    void failedAndSkippedRowsStandOutWithTheirReason()
    {
        FormFixture f;
        TForm1& w = *f.form;
        AddRows(w, 3);
        w.fileList().setStatus(0, RowStatus::Failed, "No space left on device");
        w.fileList().setStatus(1, RowStatus::Skipped, "binary file");
        const QAbstractItemModel* model = w.ListView1->model();
        for (int column : {0, 1}) {
            QVERIFY(model->index(0, column).data(Qt::ToolTipRole).toString().endsWith("Failed: No space left on device"));
            QVERIFY(model->index(1, column).data(Qt::ToolTipRole).toString().endsWith("Skipped: binary file"));
        }
        QVERIFY(!model->index(0, 1).data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!model->index(1, 1).data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(model->index(2, 1).data(Qt::DecorationRole).isNull());
        CheckColumnsFill(w, "a status with its picture");
        // The colour depends on the palette passed in, so it is asked for again on each page, from
        // white through grey and dark to black, and must reach a contrast of 4.5 on all of them.
        for (const QColor& page : {QColor(Qt::white), QColor(0xf0, 0xf0, 0xf0), QColor(0x1e, 0x1e, 0x1e), QColor(Qt::black)}) {
            QPalette palette;
            palette.setColor(QPalette::Base, page);
            for (RowStatus status : {RowStatus::Failed, RowStatus::Skipped})
                QVERIFY2(form::ContrastRatio(AttentionColour(status, palette), page) >= 4.5, qPrintable(page.name()));
        }
    }

    // All 300 added pixels must go to the path. That sum holds only while the vertical scroll bar
    // is present at both sizes or at neither, since the bar takes width of its own; 30 rows are
    // added first.
    void widerWindowWidensThePathColumnOnly()
    {
        FormFixture f;
        TForm1& w = *f.form;
        AddRows(w, 30);
        const int status = w.ListView1->columnWidth(1);
        const int path = w.ListView1->columnWidth(0);
        w.resize(w.width() + 300, w.height() + 200);
        // QTRY_COMPARE keeps running the event loop until the widths agree or time runs out,
        // because the new size may reach the view after resize() has returned.
        QTRY_COMPARE(w.ListView1->columnWidth(0), path + 300);
        QCOMPARE(w.ListView1->columnWidth(1), status);
        CheckColumnsFill(w, "wider");
        w.resize(w.minimumSize());
        QTRY_COMPARE(w.ListView1->columnWidth(0), path);
        CheckColumnsFill(w, "back to the least size");
    }

    // Moving the line between the columns gives Status the rest, never less than its texts need.
    void movingTheColumnLineResizesStatus()
    {
        FormFixture f;
        TForm1& w = *f.form;
        AddRows(w, 3);
        const int room = w.ListView1->viewport()->width();
        const int fitted = w.ListView1->fittedStatusWidth();
        // Setting the path to room - 160 leaves exactly 160 for Status. The second move leaves
        // only 5, less than the texts need, so Status stops at the fitted width and the path gives
        // way.
        w.ListView1->horizontalHeader()->resizeSection(0, room - 160);
        QCOMPARE(w.ListView1->statusColumnWidth(), 160);
        QCOMPARE(w.ListView1->columnWidth(1), 160);
        w.ListView1->horizontalHeader()->resizeSection(0, room - 5);
        QCOMPARE(w.ListView1->statusColumnWidth(), fitted);
        CheckColumnsFill(w, "status at its least");
    }

    // A long path loses its middle, so the file name at its end stays visible.
    void longPathsAreCutInTheMiddle()
    {
        FormFixture f;
        TForm1& w = *f.form;
        const std::string path = "/home/user/" + std::string(40, 'x') + "/" + std::string(40, 'y') + "/" +
                                 std::string(40, 'z') + "/price-list.html";
        w.AddFile(path);
        QCoreApplication::processEvents();
        QCOMPARE(w.ListView1->textElideMode(), Qt::ElideMiddle);
        const int room = w.ListView1->columnWidth(0) - 60;  // less the check box and the icon
        // If the path fitted, elidedText() would return it unchanged and the checks after it would
        // prove nothing about the cut.
        QVERIFY(w.ListView1->fontMetrics().horizontalAdvance(QString::fromStdString(path)) > room);
        const QString shown =
            w.ListView1->fontMetrics().elidedText(QString::fromStdString(path), w.ListView1->textElideMode(), room);
        QVERIFY(shown.endsWith(QStringLiteral("price-list.html")));
        QVERIFY(shown.startsWith(QStringLiteral("/home/user/")));
        QCOMPARE(w.ListView1->model()->index(0, 0).data(Qt::ToolTipRole).toString(), QString::fromStdString(path));
    }

    void homeAndEndGoToTheFirstAndLastRowWithoutScrollingSideways()
    {
        FormFixture f;
        TForm1& w = *f.form;
        AddRows(w, 60);
        w.ListView1->setFocus();
        w.ListView1->setCurrentIndex(w.ListView1->model()->index(5, 0));
        // In a plain QTableView, End moves to the last column of the current row. Here it must go
        // from row 5 to row 59, the last of 60, and stay in column 0.
        QTest::keyClick(w.ListView1, Qt::Key_End);
        QCOMPARE(w.ListView1->currentIndex().row(), 59);
        QCOMPARE(w.ListView1->currentIndex().column(), 0);
        QCOMPARE(w.ListView1->horizontalScrollBar()->value(), 0);
        QCOMPARE(w.ListView1->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(w.ListView1->selectionModel()->selectedRows().front().row(), 59);
        QTest::keyClick(w.ListView1, Qt::Key_Right);
        QCOMPARE(w.ListView1->currentIndex(), w.ListView1->model()->index(59, 0));
        QTest::keyClick(w.ListView1, Qt::Key_Home);
        QCOMPARE(w.ListView1->currentIndex(), w.ListView1->model()->index(0, 0));
        // Shift+End extends from row 0, where Home left the selection, to row 59, so 60 rows are
        // selected.
        QTest::keyClick(w.ListView1, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(w.ListView1->selectionModel()->selectedRows().size(), 60);
        QTest::keyClick(w.ListView1, Qt::Key_Tab);
        QVERIFY(!w.ListView1->hasFocus());
    }

    void clickOnTheStatusSelectsTheWholeRow()
    {
        FormFixture f;
        TForm1& w = *f.form;
        AddRows(w, 3);
        const QRect status = w.ListView1->visualRect(w.ListView1->model()->index(1, 1));
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, status.center());
        QCOMPARE(w.ListView1->selectionModel()->selectedRows().size(), 1);
        QVERIFY(w.ListView1->selectionModel()->isRowSelected(1, {}));
        QCOMPARE(w.ListView1->currentIndex().column(), 0);  // the row, not the cell, has the focus
    }

    void deleteKeyDoesWhatTheDeleteButtonDoes()
    {
        FormFixture f;
        TForm1& w = *f.form;
        AddRows(w, 5);
        QItemSelection rows;
        // Both columns are included because selectedRows() counts a row only when all its columns
        // are selected.
        for (int row : {1, 3})
            rows.select(w.ListView1->model()->index(row, 0), w.ListView1->model()->index(row, 1));
        w.ListView1->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
        QVERIFY(w.SpeedButton14->isEnabled());
        w.ListView1->setFocus();
        QTest::keyClick(w.ListView1, Qt::Key_Delete);
        // Without rows 1 and 3, page0, page2 and page4 are left, so page2 moves up to row 1. The
        // selection is gone with the rows, which disables the button again.
        QCOMPARE(w.fileList().size(), std::size_t(3));
        QCOMPARE(w.fileList().row(1).Path, std::string("/home/user/Documents/site/page2.html"));
        QVERIFY(!w.SpeedButton14->isEnabled());
        QCOMPARE(w.StatusPanel->text(), QStringLiteral("3 files"));
    }

    void droppedFilesAreAddedOnce()
    {
        FormFixture f;
        TForm1& w = *f.form;
        const std::string a = f.writeFile(QStringLiteral("a.txt"), "a");
        const std::string b = f.writeFile(QStringLiteral("b b.html"), "b");
        Drop(w, {QUrl::fromLocalFile(QString::fromStdString(a)), QUrl::fromLocalFile(QString::fromStdString(b)),
                 QUrl(QStringLiteral("https://example.org/page.html"))});
        QCOMPARE(w.fileList().size(), std::size_t(2));
        QCOMPARE(w.fileList().row(0).Path, a);
        QCOMPARE(w.fileList().row(1).Path, b);
        QCOMPARE(w.StatusPanel->text(), QStringLiteral("2 files"));
        Drop(w, {QUrl::fromLocalFile(QString::fromStdString(a))});
        QCOMPARE(w.fileList().size(), std::size_t(2));
    }

    // A folder opens the scan dialog on it, whatever folder the last scan used.
    void droppedFolderOpensTheScanDialogOnIt()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.settings.values[kLastFindFolderSetting] = "/somewhere/else";
        const std::string file = f.writeFile(QStringLiteral("a.txt"), "a");
        QVERIFY(QDir(f.folder.path()).mkpath(QStringLiteral("sub/deeper")));
        f.writeFile(QStringLiteral("sub/deeper/c.htm"), "c");
        const QString folder = f.folder.filePath(QStringLiteral("sub"));
        QString shownFolder;
        // Drop() does not return while the dialog is open, so the timer is set beforehand; it
        // fires inside the dialog's event loop, reads the folder and presses the button.
        QTimer::singleShot(0, w.Form4, [&] {
            shownFolder = w.Form4->Edit1->text();
            FormFixture::click(w.Form4->Button1);
        });
        Drop(w, {QUrl::fromLocalFile(QString::fromStdString(file)), QUrl::fromLocalFile(folder)});
        QCOMPARE(shownFolder, folder);
        QVERIFY(!w.Form4->isVisible());
        // One file was dropped directly; the other comes from sub/deeper, so the scan has to go
        // below the dropped folder.
        QCOMPARE(w.fileList().size(), std::size_t(2));
        QCOMPARE(w.fileList().row(0).Path, file);
        QCOMPARE(w.StatusPanel->text(), QStringLiteral("2 files"));

        // The next time the dialog is opened from the toolbar, it shows the last folder loaded again.
        QTimer::singleShot(0, w.Form4, [&] {
            shownFolder = w.Form4->Edit1->text();
            FormFixture::click(w.Form4->Button2);
        });
        FormFixture::click(w.SpeedButton6);
        QCOMPARE(shownFolder, folder);
    }

    void dropsDuringARunAreIgnored()
    {
        FormFixture f;
        TForm1& w = *f.form;
        // No run is started: showing the progress bar is enough for the drop to be turned away.
        w.ProgressBar1->show();
        Drop(w, {QUrl::fromLocalFile(QString::fromStdString(f.writeFile(QStringLiteral("a.txt"), "a")))});
        QVERIFY(w.fileList().empty());
        w.ProgressBar1->hide();
    }
};

static RegisterUiTest<ListViewTest> registerListViewTest;

#include "list_view_test.moc"
