#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"
#include "filelist/list_order.h"
#include "ui/file_list_model.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

#include "platform/utf8.h"

#include <algorithm>

namespace {

// Reads the texts through the model the view uses, so the result is what the user sees, not just
// what fileList() holds.
QStringList Column(const TForm1& form, int column)
{
    QStringList texts;
    const QAbstractItemModel* model = form.ListView1->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

// The selection as the view knows it. selectedRows promises no order, so the rows are sorted
// before they are compared with a fixed list.
QList<int> SelectedRows(const TForm1& form)
{
    QList<int> rows;
    for (const QModelIndex& index : form.ListView1->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The selection as the list model has marked it; it must agree with SelectedRows. Walking the rows
// by index gives ascending order without a sort.
QList<int> RowsMarkedSelected(TForm1& form)
{
    QList<int> rows;
    for (std::size_t i = 0; i < form.fileList().size(); ++i)
        if (form.listModel().isRowSelected(i))
            rows << static_cast<int>(i);
    return rows;
}

void SelectRows(TForm1& form, std::initializer_list<int> rows)
{
    QItemSelection selection;
    // The range spans columns 0 and 1 because selectedRows counts a row just when its columns are
    // all selected.
    for (int row : rows)
        selection.select(form.ListView1->model()->index(row, 0), form.ListView1->model()->index(row, 1));
    // ClearAndSelect replaces the former selection in one step, so callers need not clear it
    // first.
    form.ListView1->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void ClickHeader(TForm1& form, int column)
{
    QHeaderView* header = form.ListView1->horizontalHeader();
    // The middle of the column in viewport coordinates: its left edge plus half its width. This
    // keeps the click away from the section's edges, where it could start a resize.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

}  // namespace

class FileListTest : public QObject {
    Q_OBJECT
private slots:
    void addFilesSkipsDuplicatesAndCountsTheRows()
    {
        FormFixture f;
        TForm1& w = *f.form;
        const std::string folder = f.folder.path().toStdString() + "/";
        f.dialogs.chosenFiles.push_back({folder + "a.txt", folder + "b.txt", folder + "c.txt"});
        f.dialogs.chosenFiles.push_back({folder + "b.txt", folder + "B.txt", folder + "d.txt"});
        f.clickTab(w.PageControl1, 1);
        FormFixture::click(w.SpeedButton5);

        // Adding files shows the "Files" page; the task stays chosen and Run runs it from there.
        QCOMPARE(w.PageControl1->currentIndex(), 0);
        QVERIFY(w.SpeedButton1->isEnabled());
        QCOMPARE(w.SpeedButton1->text(), QStringLiteral("&Replace"));
        QCOMPARE(w.TaskKind, TaskKind::Replace);
        QCOMPARE(w.StatusPanel->text(), QStringLiteral("3 files"));

        FormFixture::click(w.SpeedButton5);
        QCOMPARE(Column(w, 0), QStringList({QString::fromStdString(folder + "a.txt"),
                                            QString::fromStdString(folder + "b.txt"),
                                            QString::fromStdString(folder + "c.txt"),
                                            QString::fromStdString(folder + "B.txt"),
                                            QString::fromStdString(folder + "d.txt")}));
        QCOMPARE(Column(w, 1), QStringList(5, QStringLiteral("New")));
        QCOMPARE(w.StatusPanel->text(), QStringLiteral("5 files"));
        for (int row = 0; row < 5; ++row)
            QCOMPARE(w.ListView1->model()->index(row, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(f.settings.values["LastDir"], folder);
    }

    void lastDirStartsTheDialogOnlyWhenItExists()
    {
        FormFixture f;
        TForm1& w = *f.form;
        const std::string existing = f.folder.path().toStdString() + "/";
        f.settings.values["LastDir"] = existing + "gone/";
        FormFixture::click(w.SpeedButton5);  // cancelled
        f.settings.values["LastDir"] = existing;
        FormFixture::click(w.SpeedButton5);  // cancelled too
        // The third opening comes after a usable value has been seen. The dialog therefore starts
        // in that earlier folder, whereas the first opening had none to fall back on and got an
        // empty string.
        f.settings.values["LastDir"] = existing + "gone/";
        FormFixture::click(w.SpeedButton5);

        // An unusable value leaves the start folder as it was; a cancel writes nothing.
        QCOMPARE(f.dialogs.openDialogStartFolders, std::vector<std::string>({"", existing, existing}));
        QCOMPARE(f.settings.values["LastDir"], existing + "gone/");
        QCOMPARE(w.fileList().size(), std::size_t(0));
    }

    void headerClicksSortByTheListRule()
    {
        FormFixture f;
        TForm1& w = *f.form;
        for (const char* path : {"xa", "c:\\A.txt", "\xc3\xa9", "z", "x", "C:\\a.txt"})
            w.AddFile(path);
        w.fileList().setStatus(0, RowStatus::Unchanged);
        w.fileList().setStatus(3, RowStatus::Changed);
        const QHeaderView* header = w.ListView1->horizontalHeader();
        const auto arrow = [header] { return std::pair(header->sortIndicatorSection(), header->sortIndicatorOrder()); };
        QCOMPARE(header->sortIndicatorSection(), -1);  // unsorted: no arrow

        ClickHeader(w, 0);
        QCOMPARE(w.SortColumn, 0);
        QVERIFY(w.SortAscending);
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(arrow(), std::pair(0, Qt::AscendingOrder));
        // c:\A.txt and C:\a.txt compare equal and keep their order; é sorts after z.
        QCOMPARE(Column(w, 0), QStringList({"c:\\A.txt", "C:\\a.txt", "x", "xa", "z", QStringLiteral("\u00e9")}));
        ClickHeader(w, 0);
        QVERIFY(!w.SortAscending);
        QCOMPARE(arrow(), std::pair(0, Qt::DescendingOrder));
        QCOMPARE(Column(w, 0), QStringList({QStringLiteral("\u00e9"), "z", "xa", "x", "c:\\A.txt", "C:\\a.txt"}));
        ClickHeader(w, 1);
        QCOMPARE(w.SortColumn, 1);
        QVERIFY(w.SortAscending);
        QCOMPARE(arrow(), std::pair(1, Qt::AscendingOrder));
        QCOMPARE(Column(w, 1), QStringList({"Changed", "New", "New", "New", "New", "Unchange"}));
        QCOMPARE(Column(w, 0).front(), QStringLiteral("z"));
        QCOMPARE(Column(w, 0).back(), QStringLiteral("xa"));
    }

    // The sort compares UTF-16 code units: characters beyond U+FFFF (surrogates) come
    // before U+E000 to U+FFFF, and bytes that are not UTF-8 sit among the surrogates.
    void sortOrderEqualsTheRuleOnUtf16()
    {
        const std::vector<std::string> paths = {
            "x\xEF\xBF\xBD", "b", "\xF0\x9F\x98\x80", "x\xF0\x9F\x98\x80", "\xEF\xBF\xBD", "X\xFF", "B",
            "\xEE\x80\x80", "x\xC3\xA9", "x", "\xFF", "xa\xF0\x9F\x98\x80", "xA", "\xC3\xA9", "z", "ab", "aB"};
        for (const bool ascending : {true, false}) {
            // A new form for each direction, because equal paths keep their former order and both
            // runs must start from the order of adding.
            FormFixture f;
            TForm1& w = *f.form;
            for (const std::string& path : paths)
                w.AddFile(path);
            // Column and direction are set directly, without the toggling of a header click, and
            // Sort1Click then sorts by them.
            w.SortColumn = 0;
            w.SortAscending = ascending;
            w.Sort1Click();

            std::vector<std::string> expected = paths;
            std::stable_sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
                const int result = CompareListText(Utf8ToUtf16(a), Utf8ToUtf16(b));
                // Descending swaps the comparison to "greater" instead of negating "less". Equal
                // paths thus compare false both ways, as std::stable_sort requires, and keep their
                // order.
                return ascending ? result < 0 : result > 0;
            });
            std::vector<std::string> sorted;
            for (const FileEntry& entry : w.fileList().rows())
                sorted.push_back(entry.Path);
            QVERIFY(sorted == expected);
            // Checks one end by a fixed value, apart from the comparison function that built the
            // expected list. "ab" and "aB" are equal under the rule, and "ab" was added first.
            QCOMPARE(sorted.front(), ascending ? std::string("ab") : std::string("\xEF\xBF\xBD"));
        }
    }

    void sortWithoutAColumnKeepsTheOrderAndTheSelectionFollowsItsRows()
    {
        FormFixture f;
        TForm1& w = *f.form;
        for (const char* path : {"b", "c", "a"})
            w.AddFile(path);
        // Runs the handler of the menu's opening, which enables Sort1 now that there are rows. No
        // header has been clicked yet, so there is no column to sort by.
        w.PopupMenu1Popup();
        w.Sort1->trigger();
        QCOMPARE(Column(w, 0), QStringList({"b", "c", "a"}));

        SelectRows(w, {0});  // "b"
        ClickHeader(w, 0);
        QCOMPARE(Column(w, 0), QStringList({"a", "b", "c"}));
        // "b" was selected in row 0 and now stands in row 1. The selection has to follow the file,
        // or a later delete would remove "a".
        QCOMPARE(SelectedRows(w), QList<int>({1}));
        QCOMPARE(RowsMarkedSelected(w), QList<int>({1}));
        // firstSelectedRow has a value just when a row is selected, so it may be dereferenced here
        // but not on an empty selection.
        QCOMPARE(w.fileList().row(*w.listModel().firstSelectedRow()).Path, std::string("b"));
    }

    void checkMarksAndInvertSelect()
    {
        FormFixture f;
        TForm1& w = *f.form;
        for (const char* path : {"a", "b", "c"})
            w.AddFile(path);
        const auto checks = [&w] {
            QList<bool> checked;
            for (const FileEntry& e : w.fileList().rows())
                checked << e.Checked;
            return checked;
        };
        // The view's check box writes through to the row.
        w.ListView1->model()->setData(w.ListView1->model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
        QCOMPARE(checks(), QList<bool>({true, false, true}));

        w.UncheckAll1->trigger();
        QCOMPARE(checks(), QList<bool>({false, false, false}));
        w.SelectAll1->trigger();
        QCOMPARE(checks(), QList<bool>({true, true, true}));

        // SelectAll1 has ticked the check boxes but selected nothing, so there is still nothing to
        // delete. Check marks and selection are independent of each other.
        QVERIFY(!w.SpeedButton14->isEnabled());
        // Inverting an empty selection selects the three rows, and the check marks stay as they
        // were.
        w.InvertSelect1->trigger();
        QCOMPARE(SelectedRows(w), QList<int>({0, 1, 2}));
        QCOMPARE(RowsMarkedSelected(w), QList<int>({0, 1, 2}));
        QVERIFY(w.SpeedButton14->isEnabled());
        QCOMPARE(checks(), QList<bool>({true, true, true}));

        SelectRows(w, {1});
        w.InvertSelect1->trigger();
        QCOMPARE(RowsMarkedSelected(w), QList<int>({0, 2}));
    }

    void deleteRemovesEverySelectedRow()
    {
        FormFixture f;
        TForm1& w = *f.form;
        for (const char* path : {"a", "b", "c", "d"})
            w.AddFile(path);
        // The rows are not adjacent. Once row 0 is gone, the former row 2 stands at 1, so the
        // removal must not rely on positions that have shifted; "b" alone may remain.
        SelectRows(w, {0, 2, 3});
        QVERIFY(w.SpeedButton14->isEnabled());
        FormFixture::click(w.SpeedButton14);
        QCOMPARE(Column(w, 0), QStringList({"b"}));
        QVERIFY(!w.SpeedButton14->isEnabled());
        QCOMPARE(w.StatusPanel->text(), QStringLiteral("1 files"));
        QVERIFY(w.AddFile("a"));  // the path index forgot the deleted rows

        // With nothing selected nothing goes, and the button is still disabled.
        w.Deletefromlist1->trigger();
        // The two rows are "b", which survived the delete, and "a", which was added again.
        QCOMPARE(w.fileList().size(), std::size_t(2));
        QVERIFY(!w.SpeedButton14->isEnabled());
    }

    void clearAsksFirst_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("answer");
        // How many questions must be asked. An empty list asks none, so the answer queued for that
        // row is not used.
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("empty list asks nothing") << 0 << true << 0 << 0;
        QTest::newRow("Cancel keeps the rows") << 2 << false << 1 << 2;
        QTest::newRow("OK clears") << 2 << true << 1 << 0;
    }
    void clearAsksFirst()
    {
        QFETCH(int, rows);
        QFETCH(bool, answer);
        QFETCH(int, questions);
        QFETCH(int, rowsAfter);
        FormFixture f;
        TForm1& w = *f.form;
        for (int i = 0; i < rows; ++i)
            w.AddFile(std::to_string(i));
        // Kept because the status text must stay unchanged unless rows were there and the question
        // was answered with OK; just then the hint to add files returns.
        const QString statusBefore = w.StatusPanel->text();
        f.dialogs.answers.push_back(answer);
        w.Clear1->trigger();

        QCOMPARE(int(f.dialogs.shown.size()), questions);
        if (questions > 0) {
            QCOMPARE(f.dialogs.shown[0].kind, std::string("okcancel"));
            QCOMPARE(f.dialogs.shown[0].title, std::string("Clear Confirmation"));
            QCOMPARE(f.dialogs.shown[0].text, std::string("Do you want to clear all files in the list?"));
        }
        QCOMPARE(w.ListView1->model()->rowCount(), rowsAfter);
        QCOMPARE(w.StatusPanel->text(), rows > 0 && answer ? QStringLiteral("Click 'Files' or 'Folder' to add files")
                                                           : statusBefore);
    }

    void openCommandsUseTheFirstSelectedRow()
    {
        FormFixture f;
        TForm1& w = *f.form;
        // The space and the semicolon check that a path reaches the shell as one unchanged string,
        // neither quoted nor split. The files need not exist, as the shell here just records.
        for (const char* path : {"/w/a b.html", "/w/c;rm -rf.txt", "/w/d.txt"})
            w.AddFile(path);
        w.Open1->trigger();
        w.Folder1->trigger();
        w.OpenwithNotepad1->trigger();
        QVERIFY(f.shell.launches.empty());

        // Given as 2 and 1, but the commands must take the topmost selected row, so the launches
        // name row 1.
        SelectRows(w, {2, 1});
        w.Open1->trigger();
        w.Folder1->trigger();
        w.OpenwithNotepad1->trigger();
        using Launch = std::pair<std::string, std::string>;
        QCOMPARE(f.shell.launches, (std::vector<Launch>{{"open", "/w/c;rm -rf.txt"},
                                                        {"folder", "/w/c;rm -rf.txt"},
                                                        {"editor", "/w/c;rm -rf.txt"}}));
        // Aims at column 1, since the check box is in column 0 and a click there could change the
        // mark.
        const QRect row0 = w.ListView1->visualRect(w.ListView1->model()->index(0, 1));
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, row0.center());
        // The single click before has moved the selection to row 0, so the double click must open
        // that file and not the one selected earlier.
        QTest::mouseDClick(w.ListView1->viewport(), Qt::LeftButton, {}, row0.center());
        QCOMPARE(f.shell.launches.back(), (Launch{"open", "/w/a b.html"}));
    }

    void contextMenuEnabling()
    {
        FormFixture f;
        TForm1& w = *f.form;
        const auto enabled = [&w](std::initializer_list<QAction*> actions) {
            QList<bool> states;
            for (QAction* action : actions)
                states << action->isEnabled();
            return states;
        };
        // Deduced as an initializer_list of QAction pointers, which the lambda above takes as it
        // is. The array behind it lives as long as the variable.
        const auto needSelection = {w.Open1, w.Folder1, w.Deletefromlist1, w.OpenwithNotepad1};
        const auto needRows = {w.Clear1, w.Sort1, w.SelectAll1, w.UncheckAll1, w.InvertSelect1};

        w.PopupMenu1Popup();
        QCOMPARE(enabled(needSelection), QList<bool>(4, false));
        QCOMPARE(enabled(needRows), QList<bool>(5, false));
        w.AddFile("a");
        w.PopupMenu1Popup();
        // A row is listed but not selected: the commands for a file stay disabled while those for
        // the whole list become available.
        QCOMPARE(enabled(needSelection), QList<bool>(4, false));
        QCOMPARE(enabled(needRows), QList<bool>(5, true));
        SelectRows(w, {0});
        w.PopupMenu1Popup();
        QCOMPARE(enabled(needSelection), QList<bool>(4, true));

        // The default action is the one a double click on a row also performs.
        QCOMPARE(w.PopupMenu1->defaultAction(), w.Open1);
        QStringList captions;
        for (QAction* action : w.PopupMenu1->actions())
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(captions, QStringList({"&Open", "Open &folder", "Open with &Notepad", "-", "&Delete from list\tDel",
                                        "&Clear the list", "-", "&Sort", "C&heck All", "&Uncheck All",
                                        "&Invert Select"}));
    }

    void clickInTheListWithoutSelectionDisablesDelete()
    {
        FormFixture f;
        TForm1& w = *f.form;
        w.AddFile("a");
        const QRect row0 = w.ListView1->visualRect(w.ListView1->model()->index(0, 1));
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, row0.center());
        QCoreApplication::processEvents();
        QVERIFY(w.SpeedButton14->isEnabled());
        QCOMPARE(RowsMarkedSelected(w), QList<int>({0}));
        // Below the last row: the click clears the selection.
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, QPoint(row0.center().x(), row0.bottom() + 40));
        QCOMPARE(RowsMarkedSelected(w), QList<int>());
        // The marks are already gone right after the click, while the button may follow once the
        // event loop has run, hence the retry.
        QTRY_VERIFY(!w.SpeedButton14->isEnabled());
    }

    void rowsAppendedBehindTheViewAppearAtOnce()
    {
        FormFixture f;
        TForm1& w = *f.form;
        w.AddFile("a");
        w.AddFile("b");
        SelectRows(w, {1});
        w.suspendListRepaint();
        QVERIFY(!w.ListView1->updatesEnabled());
        // These two rows go straight into the list, not through the form's own AddFile as "a" and
        // "b" did. The model learns of them when repainting resumes.
        w.fileList().AddFile("c");
        w.fileList().AddFile("d");
        w.resumeListRepaint(true);
        QVERIFY(w.ListView1->updatesEnabled());
        QCOMPARE(Column(w, 0), QStringList({"a", "b", "c", "d"}));
        // Row 1 is still selected, so announcing the new rows must keep the selection, in the view
        // and in the marks alike.
        QCOMPARE(SelectedRows(w), QList<int>({1}));
        QCOMPARE(RowsMarkedSelected(w), QList<int>({1}));
    }

    void iconsAreResolvedOnceAndNoneBecomesTwo()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.icons.indexes["/has-icon.txt"] = 7;
        w.AddFile("/has-icon.txt");
        w.AddFile("/no-icon.txt");
        QCOMPARE(w.listModel().knownIconIndex(0), 0);  // not resolved until drawn

        const QAbstractItemModel* model = w.ListView1->model();
        // Asking for the decoration is what a drawing view does, and it triggers the lookup; the
        // value itself is not needed.
        model->index(0, 0).data(Qt::DecorationRole);
        model->index(1, 0).data(Qt::DecorationRole);
        QCOMPARE(w.listModel().knownIconIndex(0), 7);
        // A path without an icon is stored as 2. As that differs from the unresolved 0, the row
        // counts as resolved and is not looked up again.
        QCOMPARE(w.listModel().knownIconIndex(1), 2);
        // Taken after both rows are resolved. Neither the repaint nor another request for the
        // decoration may raise the count.
        const int lookups = f.icons.lookups;
        w.ListView1->viewport()->repaint();
        model->index(0, 0).data(Qt::DecorationRole);
        QCOMPARE(f.icons.lookups, lookups);
    }
};

static RegisterUiTest<FileListTest> registerFileListTest;

#include "file_list_test.moc"
