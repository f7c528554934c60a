#include "tests/ui/form_fixture.h"
#include "tests/ui/grep_count.h"
#include "tests/ui/ui_test_registry.h"
#include "ui/review_diff_model.h"
#include "ui/review_diff_text.h"
#include "ui/review_window.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFontInfo>
#include <QTableView>
#include <QPushButton>
#include <QTableView>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeWidget>

#include "platform/app_data.h"
#include "records/content_hash.h"
#include "records/run_record.h"

#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

// A window with its data folder made, three listed files (two hold "old") and the
// "replace Text" task old -> new chosen.
struct ReviewFixture : FormFixture {
    ReviewFixture() : FormFixture(nullptr, true)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!form->AppDataFolder.empty(), 5000);
        paths = {writeFile(QStringLiteral("a.txt"), "one old line\r\nsame\r\n"),
                 writeFile(QStringLiteral("b.txt"), "nothing to do\n"),
                 writeFile(QStringLiteral("c.txt"), "old\nx\nx\nx\nx\nx\nx\nx\nold\n")};
        for (const std::string& path : paths)
            form->AddFile(path);
        chooseTask();
    }
    void chooseTask()
    {
        clickTab(form->PageControl1, 1);
        clickTab(form->PageControl2, 2);
        form->textPage->RichEdit2->setPlainText(QStringLiteral("old"));
        form->textPage->RichEdit4->setPlainText(QStringLiteral("new"));
    }
    QString status(int row) const { return form->ListView1->model()->index(row, 1).data().toString(); }
    ReviewWindow* review()
    {
        clickAndWait(form->SpeedButtonReview);
        return form->reviewWindow();
    }
    // Runs, reviews and applies work on the driver's thread; the window is idle when they end.
    void clickAndWait(QAbstractButton* button)
    {
        FormFixture::click(button);
        QVERIFY(waitIdle());
    }
    // One column of the shown diff: the unified diff, or one side of it.
    static QStringList Lines(const ReviewWindow* window, int column = DiffModel::TextColumn)
    {
        QStringList lines;
        const QAbstractItemModel* model = window->DiffView->model();
        for (int row = 0; row < model->rowCount(); ++row)
            lines << model->index(row, column).data().toString();
        return lines;
    }
    // The row of the n-th (from 0) unified row with this text in the shown diff; -1 if none.
    static int rowOf(const ReviewWindow* window, const QString& text, int nth)
    {
        const QStringList lines = Lines(window);
        for (int row = 0; row < lines.size(); ++row)
            if (lines[row] == text && nth-- == 0)
                return row;
        return -1;
    }
    static QColor Background(const ReviewWindow* window, int row, int column)
    {
        return window->DiffView->model()->index(row, column).data(Qt::BackgroundRole).value<QColor>();
    }

    std::vector<std::string> paths;
};

}  // namespace

class ReviewTest : public QObject {
    Q_OBJECT
private slots:
    void reviewListsTheChangesAndWritesNothing()
    {
        ReviewFixture f;
        const QDir data(QString::fromStdString(f.form->AppDataFolder));
        ReviewWindow* window = f.review();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QTreeWidget* tree = window->FileTree;
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0).toStdString(), f.paths[0]);
        QCOMPARE(tree->topLevelItem(1)->text(0).toStdString(), f.paths[2]);
        QCOMPARE(tree->topLevelItem(0)->text(1), QStringLiteral("1"));
        QCOMPARE(tree->topLevelItem(1)->text(1), QStringLiteral("2"));
        QCOMPARE(tree->topLevelItem(0)->checkState(0), Qt::Checked);
        QCOMPARE(tree->topLevelItem(1)->checkState(0), Qt::Checked);

        // The first file's diff is shown, decoded, in a monospace view.
        QCOMPARE(window->DiffView->model()->columnCount(), 4);
        QCOMPARE(ReviewFixture::Lines(window),
                 QStringList({"@@ -1,2 +1,2 @@", "-one old line", "+one new line", " same"}));
        QVERIFY(QFontInfo(window->DiffView->font()).fixedPitch());

        QCOMPARE(FormFixture::readFile(f.paths[0]), QByteArray("one old line\r\nsame\r\n"));
        QVERIFY(!data.exists(QStringLiteral("Backups")));
        QVERIFY(!data.exists(QStringLiteral("Runs")));
        QCOMPARE(f.status(0), QStringLiteral("New"));
        QVERIFY(f.form->StatusPanel->text().startsWith(QStringLiteral("Review: 2 of the checked files would change")));
    }

    void sideBySideLinesUpBothSides()
    {
        ReviewFixture f;
        ReviewWindow* window = f.review();
        QVERIFY(window);
        window->FileTree->setCurrentItem(window->FileTree->topLevelItem(1));
        window->SideBySideBox->setChecked(true);
        QCOMPARE(window->DiffView->model()->columnCount(), 5);
        QVERIFY(window->RightDiffView->isVisible());
        const QStringList left = ReviewFixture::Lines(window, DiffModel::LeftTextColumn),
                          right = ReviewFixture::Lines(window, DiffModel::RightTextColumn);
        QCOMPARE(left, QStringList({"@@ 1,4", "old", "x", "x", "x", "@@ 6,4", "x", "x", "x", "old"}));
        QCOMPARE(right, QStringList({"@@ 1,4", "new", "x", "x", "x", "@@ 6,4", "x", "x", "x", "new"}));
        // Removed and added rows are coloured, each its own way; context rows are not.
        constexpr int kLeft = DiffModel::LeftTextColumn, kRight = DiffModel::RightTextColumn;
        QVERIFY(ReviewFixture::Background(window, 1, kLeft).isValid());
        QVERIFY(ReviewFixture::Background(window, 1, kRight).isValid());
        QVERIFY(ReviewFixture::Background(window, 1, kLeft) != ReviewFixture::Background(window, 1, kRight));
        QVERIFY(!ReviewFixture::Background(window, 2, kLeft).isValid());
        // Each side its own line numbers: the second hunk starts at line 6 on both.
        const QAbstractItemModel* model = window->DiffView->model();
        QCOMPARE(model->index(6, DiffModel::LeftLineColumn).data().toString(), QStringLiteral("6"));
        QCOMPARE(model->index(9, DiffModel::RightLineColumn).data().toString(), QStringLiteral("9"));
        QVERIFY(!model->index(5, DiffModel::LeftLineColumn).data().isValid());  // a hunk's row has none

        // Back to one column, on the file selected now.
        window->SideBySideBox->setChecked(false);
        window->FileTree->setCurrentItem(window->FileTree->topLevelItem(0));
        QCOMPARE(window->DiffView->model()->columnCount(), 4);
        QVERIFY(!window->RightDiffView->isVisible());
        QCOMPARE(ReviewFixture::Lines(window).size(), 4);
    }

    void applyCheckedRunsOverExactlyTheCheckedFilesUnchangedSinceTheReview()
    {
        ReviewFixture f;
        const std::string d = f.writeFile(QStringLiteral("d.txt"), "old d\n");
        f.form->AddFile(d);
        f.chooseTask();
        ReviewWindow* window = f.review();
        QVERIFY(window);
        QCOMPARE(window->FileTree->topLevelItemCount(), 3);
        window->FileTree->topLevelItem(1)->setCheckState(0, Qt::Unchecked);  // c.txt stays as it is
        f.writeFile(QStringLiteral("d.txt"), "old d, edited after the review\n");

        f.clickAndWait(window->ApplyButton);
        QCOMPARE(FormFixture::readFile(f.paths[0]), QByteArray("one new line\r\nsame\r\n"));
        QCOMPARE(FormFixture::readFile(f.paths[2]), QByteArray("old\nx\nx\nx\nx\nx\nx\nx\nold\n"));
        QCOMPARE(FormFixture::readFile(d), QByteArray("old d, edited after the review\n"));
        QCOMPARE(f.status(0), QStringLiteral("Changed"));
        QCOMPARE(f.status(2), QStringLiteral("New"));
        QCOMPARE(f.status(3), QStringLiteral("Failed"));
        QCOMPARE(f.form->fileList().row(3).Reason, std::string("the file was changed on disk after the review"));
        // The review's check marks are the list's: the file left alone is unchecked there too.
        for (std::size_t row = 0; row < 4; ++row)
            QCOMPARE(f.form->fileList().row(row).Checked, row != 2);
        QTRY_VERIFY(!f.form->reviewWindow());
    }

    // One set of check marks: a box changed in the review changes the list's row, and the list's
    // changes (one row, Check All) reach the review; both footers count what is checked.
    void theListAndTheReviewShareTheirCheckMarks()
    {
        ReviewFixture f;
        ReviewWindow* window = f.review();
        QVERIFY(window);
        QCOMPARE(window->FileTree->topLevelItemCount(), 2);  // a.txt and c.txt
        QCOMPARE(window->SummaryLabel->text(),
                 QStringLiteral("3 changes (3 replacements) in 2 files would be made. Uncheck what to leave alone."));
        QCOMPARE(f.form->CheckedCountPanel->text(), QStringLiteral("3 of 3 checked"));

        window->FileTree->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        QVERIFY(!f.form->fileList().row(2).Checked);
        QCOMPARE(f.form->ListView1->model()->index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(f.form->CheckedCountPanel->text(), QStringLiteral("2 of 3 checked"));
        QCOMPARE(window->SummaryLabel->text(), QStringLiteral("Apply checked writes 1 of the 3 changes (1 of the 3 replacements), in 1 of the 2 files."));

        QAbstractItemModel* list = f.form->ListView1->model();
        list->setData(list->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
        QCOMPARE(window->FileTree->topLevelItem(0)->checkState(0), Qt::Unchecked);
        QVERIFY(!window->ApplyButton->isEnabled());
        list->setData(list->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);  // not in the review
        QCOMPARE(f.form->CheckedCountPanel->text(), QStringLiteral("0 of 3 checked"));

        f.form->SelectAll1->trigger();
        QCOMPARE(window->checkedPaths(), (std::vector<std::string>{f.paths[0], f.paths[2]}));
        QVERIFY(window->ApplyButton->isEnabled());
        QCOMPARE(window->SummaryLabel->text(),
                 QStringLiteral("3 changes (3 replacements) in 2 files would be made. Uncheck what to leave alone."));
        QCOMPARE(f.form->CheckedCountPanel->text(), QStringLiteral("3 of 3 checked"));
    }

    // Each job sets every mode it needs: a run after an applied review holds no file to what the
    // review saw, and a run after a review shows its statuses again.
    void aJobKeepsNoModeOfTheJobBefore()
    {
        ReviewFixture f;
        const std::string d = f.writeFile(QStringLiteral("d.txt"), "old d\n");
        f.form->AddFile(d);
        f.chooseTask();
        ReviewWindow* window = f.review();
        QVERIFY(window);
        f.writeFile(QStringLiteral("d.txt"), "old d, edited after the review\n");
        f.clickAndWait(window->ApplyButton);
        QCOMPARE(f.status(3), QStringLiteral("Failed"));

        f.chooseTask();
        f.clickAndWait(f.form->SpeedButton1);
        QCOMPARE(FormFixture::readFile(d), QByteArray("new d, edited after the review\n"));
        QCOMPARE(f.status(3), QStringLiteral("Changed"));

        f.writeFile(QStringLiteral("b.txt"), "old b\n");
        QStringList before;
        for (int row = 0; row < 4; ++row)
            before << f.status(row);
        f.chooseTask();
        window = f.review();
        QVERIFY(window);
        QCOMPARE(window->FileTree->topLevelItemCount(), 1);
        for (int row = 0; row < 4; ++row)
            QCOMPARE(f.status(row), before[row]);  // a review's statuses stay with the review
        window->close();

        f.chooseTask();
        f.clickAndWait(f.form->SpeedButton1);
        QCOMPARE(FormFixture::readFile(f.paths[1]), QByteArray("new b\n"));
        QCOMPARE(f.status(1), QStringLiteral("Changed"));
    }

    // c.txt's second change skipped: only its first is written, backed up and recorded as
    // written, and the undo finds the file as the run left it and puts the original back.
    void aSkippedChangeIsLeftAndOnlyTheOtherIsWritten()
    {
        ReviewFixture f;
        ReviewWindow* window = f.review();
        QVERIFY(window);
        window->FileTree->setCurrentItem(window->FileTree->topLevelItem(1));
        QCOMPARE(window->FileTree->topLevelItem(1)->text(2), QStringLiteral("2"));  // its changes
        const int second = f.rowOf(window, QStringLiteral("-old"), 1);
        QVERIFY(second > 0);
        QAbstractItemModel* model = window->DiffView->model();
        QVERIFY(model->setData(model->index(second, DiffModel::CheckColumn), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(window->FileTree->topLevelItem(1)->checkState(0), Qt::PartiallyChecked);
        QVERIFY(f.form->fileList().row(2).Checked);
        QCOMPARE(window->SummaryLabel->text(), QStringLiteral("Apply checked writes 2 of the 3 changes (2 of the 3 replacements), in 2 of the 2 files."));

        f.clickAndWait(window->ApplyButton);
        const QByteArray original("old\nx\nx\nx\nx\nx\nx\nx\nold\n"), written("new\nx\nx\nx\nx\nx\nx\nx\nold\n");
        QCOMPARE(FormFixture::readFile(f.paths[2]), written);
        QCOMPARE(FormFixture::readFile(f.paths[0]), QByteArray("one new line\r\nsame\r\n"));
        QCOMPARE(f.status(2), QStringLiteral("Changed"));
        QVERIFY2(f.form->StatusPanel->text().startsWith(QStringLiteral("Applied 2 of 3 changes in 2 files")),
                 qPrintable(f.form->StatusPanel->text()));

        const std::optional<std::string> recordPath =
            NewestRunRecord(f.localFiles, RunsFolderOf(f.form->AppDataFolder));
        QVERIFY(recordPath);
        std::string reason;
        const std::optional<RunRecord> record = ReadRunRecord(f.localFiles, *recordPath, reason);
        QVERIFY2(record, reason.c_str());
        const auto entry = std::find_if(record->entries.begin(), record->entries.end(),
                                        [&](const RecordEntry& e) { return e.path == f.paths[2]; });
        QVERIFY(entry != record->entries.end());
        QCOMPARE(FormFixture::readFile(entry->backup), original);
        QCOMPARE(entry->after, ContentHashHex(entry->hash, written.toStdString()));

        f.dialogs.answers.push_back(true);
        FormFixture::click(f.form->SpeedButtonUndoRun);
        QVERIFY2(f.dialogs.shown.back().text.rfind("Undo done. Restored: 2, Removed: 0, Kept: 0", 0) == 0,
                 f.dialogs.shown.back().text.c_str());
        QCOMPARE(FormFixture::readFile(f.paths[2]), original);
        QCOMPARE(FormFixture::readFile(f.paths[0]), QByteArray("one old line\r\nsame\r\n"));
    }

    // A file of two changes with 3 and 1 replacements, the second skipped: the summary, the
    // file's row, the report and the status bar count the replacements of what was written,
    // which is grep's count of "old" before less its count after.
    void theReplacementsOfTheSkippedChangeAreNotCounted()
    {
#ifdef _WIN32
        QSKIP("grep is the oracle");
#endif
        ReviewFixture f;
        const std::string many = f.writeFile(QStringLiteral("many.txt"), "old, old and old\nx\nx\nx\nx\nx\nx\nx\nold\n");
        f.form->AddFile(many);
        f.chooseTask();
        f.form->textPage->CheckBoxEveryOccurrence->setChecked(true);
        std::map<std::string, std::size_t> before;
        for (const std::string& path : {f.paths[0], f.paths[2], many})
            before[path] = GrepCount("", "old", path);
        ReviewWindow* window = f.review();
        QVERIFY(window);
        QCOMPARE(window->FileTree->topLevelItemCount(), 3);
        QTreeWidgetItem* item = window->FileTree->topLevelItem(2);
        QCOMPARE(item->text(1), QStringLiteral("4"));
        window->FileTree->setCurrentItem(item);
        const int second = f.rowOf(window, QStringLiteral("-old"), 0);
        QVERIFY(second > 0);
        QAbstractItemModel* model = window->DiffView->model();
        QVERIFY(model->setData(model->index(second, DiffModel::CheckColumn), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(item->text(1), QStringLiteral("3 of 4"));
        QCOMPARE(window->SummaryLabel->text(),
                 QStringLiteral("Apply checked writes 4 of the 5 changes (6 of the 7 replacements), in 3 of the 3 files."));

        f.clickAndWait(window->ApplyButton);
        QCOMPARE(FormFixture::readFile(many), QByteArray("new, new and new\nx\nx\nx\nx\nx\nx\nx\nold\n"));
        const std::string report = f.path(QStringLiteral("report.json"));
        f.dialogs.savePaths.push_back(report);
        FormFixture::click(f.form->SpeedButtonSaveReport);
        const nlohmann::json json = nlohmann::json::parse(FormFixture::readFile(report).toStdString());
        std::size_t total = 0, counted = 0;
        for (const nlohmann::json& row : json["rows"]) {
            const auto path = row["path"].get<std::string>();
            if (!before.count(path))
                continue;
            const std::size_t written = before[path] - GrepCount("", "old", path);
            total += written;
            QVERIFY2(row.contains("replacements") && row["replacements"].get<std::size_t>() == written,
                     row.dump().c_str());
            ++counted;
        }
        QCOMPARE(counted, std::size_t(3));
        QCOMPARE(total, std::size_t(6));
        QCOMPARE(f.form->ReplacementsPanel->text(), QStringLiteral("%1 replacements in 3 files").arg(total));
    }

    // A file's box: partly checked while some of its changes are, unchecked (in the list too)
    // once none is, and checked again it takes them all.
    void aFilesBoxFollowsItsChanges()
    {
        ReviewFixture f;
        ReviewWindow* window = f.review();
        QVERIFY(window);
        QTreeWidgetItem* item = window->FileTree->topLevelItem(1);
        window->FileTree->setCurrentItem(item);
        QAbstractItemModel* model = window->DiffView->model();
        const QModelIndex first = model->index(f.rowOf(window, QStringLiteral("-old"), 0), DiffModel::CheckColumn);
        const QModelIndex second = model->index(f.rowOf(window, QStringLiteral("-old"), 1), DiffModel::CheckColumn);
        QVERIFY(model->flags(first) & Qt::ItemIsUserCheckable);
        QVERIFY(model->setData(first, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(item->checkState(0), Qt::PartiallyChecked);
        QVERIFY(model->setData(second, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(item->checkState(0), Qt::Unchecked);
        QVERIFY(!f.form->fileList().row(2).Checked);
        QCOMPARE(window->checkedPaths(), std::vector<std::string>{f.paths[0]});

        item->setCheckState(0, Qt::Checked);
        QCOMPARE(first.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(second.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(f.form->fileList().row(2).Checked);
        // Side by side shows the same choice.
        QVERIFY(model->setData(second, Qt::Unchecked, Qt::CheckStateRole));
        window->SideBySideBox->setChecked(true);
        int checked = 0, unchecked = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QVariant state = model->index(row, DiffModel::CheckColumn).data(Qt::CheckStateRole);
            checked += state.isValid() && state.toInt() == Qt::Checked;
            unchecked += state.isValid() && state.toInt() == Qt::Unchecked;
        }
        QCOMPARE(checked, 1);
        QCOMPARE(unchecked, 1);

        // Space on any row of a change takes or leaves it; on a row of context it does nothing.
        window->SideBySideBox->setChecked(false);
        const int added = f.rowOf(window, QStringLiteral("+new"), 1);
        window->DiffView->setCurrentIndex(model->index(added, DiffModel::TextColumn));
        QTest::keyClick(window->DiffView, Qt::Key_Space);
        QCOMPARE(item->checkState(0), Qt::Checked);
        QTest::keyClick(window->DiffView, Qt::Key_Space);
        QCOMPARE(item->checkState(0), Qt::PartiallyChecked);
        window->DiffView->setCurrentIndex(model->index(added - 2, DiffModel::TextColumn));
        QCOMPARE(ReviewFixture::Lines(window)[added - 2], QStringLiteral(" x"));
        QTest::keyClick(window->DiffView, Qt::Key_Space);
        QCOMPARE(item->checkState(0), Qt::PartiallyChecked);
    }

    // Skipping a change does not get past the lost-update check: a file changed since is refused.
    void aPartlyApprovedFileChangedAfterTheReviewIsRefused()
    {
        ReviewFixture f;
        ReviewWindow* window = f.review();
        QVERIFY(window);
        window->FileTree->setCurrentItem(window->FileTree->topLevelItem(1));
        QAbstractItemModel* model = window->DiffView->model();
        model->setData(model->index(f.rowOf(window, QStringLiteral("-old"), 1), DiffModel::CheckColumn), Qt::Unchecked,
                       Qt::CheckStateRole);
        f.writeFile(QStringLiteral("c.txt"), "old\nedited after the review\n");
        f.clickAndWait(window->ApplyButton);
        QCOMPARE(FormFixture::readFile(f.paths[2]), QByteArray("old\nedited after the review\n"));
        QCOMPARE(f.status(2), QStringLiteral("Failed"));
        QCOMPARE(f.form->fileList().row(2).Reason, std::string("the file was changed on disk after the review"));
        QVERIFY2(f.form->StatusPanel->text().startsWith(QStringLiteral("Applied 1 of 3 changes in 1 files")),
                 qPrintable(f.form->StatusPanel->text()));
    }

    // Each side of side by side scrolls across to its own longest line; the unified view to its.
    void eachSideScrollsAcrossItsLongestLine()
    {
        const std::string longLine(3000, 'w');
        const auto bytes = [](const std::string& text) {
            auto data = std::make_shared<char[]>(text.size());
            std::copy(text.begin(), text.end(), data.get());
            return FileBytes{data, text.size()};
        };
        ReviewWindow window({{"/long.txt", bytes("caf\xE9 old\n" + longLine + " old\n"), "caf\xE9 new\n" + longLine + " old\n"
                              "short\n", 2, EncodingChoice{EncodingRule::Named, "windows-1252"}}},
                            [](const ReviewApproval&) {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The legacy file's letters decoded as the run read them.
        QCOMPARE(ReviewFixture::Lines(&window)[1], QString::fromUtf8("-caf\u00e9 old"));
        const auto reaches = [](QTableView* view, int column) {
            const QString text = view->model()->index(0, column).data().toString();
            qsizetype widest = 0;
            for (int row = 0; row < view->model()->rowCount(); ++row)
                widest = std::max(widest, view->model()->index(row, column).data().toString().size());
            const int needed = QFontMetrics(view->font()).horizontalAdvance(QString(widest, QLatin1Char('w')));
            return view->horizontalScrollBar()->maximum() > 0 &&
                   view->horizontalScrollBar()->maximum() + view->viewport()->width() >= needed;
        };
        QVERIFY(reaches(window.DiffView, DiffModel::TextColumn));
        window.SideBySideBox->setChecked(true);
        QApplication::processEvents();
        QVERIFY(reaches(window.DiffView, DiffModel::LeftTextColumn));
        QVERIFY(reaches(window.RightDiffView, DiffModel::RightTextColumn));
        // Scrolling one side across leaves the other where it was; down, they go together.
        window.RightDiffView->horizontalScrollBar()->setValue(500);
        QCOMPARE(window.DiffView->horizontalScrollBar()->value(), 0);
        window.DiffView->verticalScrollBar()->setValue(window.DiffView->verticalScrollBar()->maximum());
        QCOMPARE(window.RightDiffView->verticalScrollBar()->value(), window.DiffView->verticalScrollBar()->value());
    }

    void undoLastRunListsAsksAndPutsTheFilesBack()
    {
        ReviewFixture f;
        f.clickAndWait(f.form->SpeedButton1);
        QCOMPARE(FormFixture::readFile(f.paths[0]), QByteArray("one new line\r\nsame\r\n"));
        QVERIFY(!f.form->ReplacementsPanel->text().isEmpty());
        f.writeFile(QStringLiteral("c.txt"), "edited by hand\n");

        f.dialogs.answers.push_back(true);
        FormFixture::click(f.form->SpeedButtonUndoRun);
        QCOMPARE(f.dialogs.shown.size(), std::size_t(2));
        QCOMPARE(f.dialogs.shown[0].kind, std::string("yesno"));
        QCOMPARE(f.dialogs.shown[0].title, std::string("Undo last run"));
        QVERIFY(f.dialogs.shown[0].defaultNo);
        QCOMPARE(f.dialogs.shown[0].text, "Undo the last run?\n\nTo restore (1):\n  " + f.paths[0] + "\nTo keep (1):\n  " +
                                              f.paths[2] + " (it was changed after the run)\n");
        QCOMPARE(FormFixture::readFile(f.paths[0]), QByteArray("one old line\r\nsame\r\n"));
        QCOMPARE(FormFixture::readFile(f.paths[2]), QByteArray("edited by hand\n"));
        QVERIFY(f.dialogs.shown[1].text.rfind("Undo done. Restored: 1, Removed: 0, Kept: 1", 0) == 0);
        // The run's replacements no longer describe the files.
        QCOMPARE(f.form->ReplacementsPanel->text(), QString());
        // Each row says what the undo did; the one the run left unchanged keeps its run's status.
        QCOMPARE((QStringList{f.status(0), f.status(1), f.status(2)}),
                 (QStringList{"Restored", "Unchange", "Kept"}));
        const QString keptTip = f.form->ListView1->model()->index(2, 1).data(Qt::ToolTipRole).toString();
        QVERIFY2(keptTip.endsWith(QStringLiteral("Kept: it was changed after the run")), qPrintable(keptTip));

        // The file kept is not undone, so a second undo offers it again, and only it;
        // answered No, nothing changes.
        FormFixture::click(f.form->SpeedButtonUndoRun);
        QCOMPARE(f.dialogs.shown.size(), std::size_t(3));
        QCOMPARE(f.dialogs.shown[2].kind, std::string("yesno"));
        QCOMPARE(f.dialogs.shown[2].text,
                 "Undo the last run?\n\nTo keep (1):\n  " + f.paths[2] + " (it was changed after the run)\n");
        QCOMPARE(FormFixture::readFile(f.paths[0]), QByteArray("one old line\r\nsame\r\n"));
        QCOMPARE(FormFixture::readFile(f.paths[2]), QByteArray("edited by hand\n"));
        QCOMPARE(f.status(2), QStringLiteral("Kept"));
    }

    // A run into a results folder is undone by removing its results: the rows are as before the run.
    void undoOfARunIntoAResultsFolderRestoresItsRows()
    {
        ReviewFixture f;
        FormFixture::click(f.form->saveOptions->CheckBox11);  // results go to the results folder
        f.form->saveOptions->Edit1->setText(QString::fromStdString(f.path(QStringLiteral("out"))));
        f.chooseTask();
        f.clickAndWait(f.form->SpeedButton1);
        QCOMPARE(f.status(0), QStringLiteral("Changed"));
        f.dialogs.answers.push_back(true);
        FormFixture::click(f.form->SpeedButtonUndoRun);
        QVERIFY2(f.dialogs.shown.back().text.rfind("Undo done. Restored: 0, Removed: 2, Kept: 0", 0) == 0,
                 f.dialogs.shown.back().text.c_str());
        QCOMPARE((QStringList{f.status(0), f.status(1), f.status(2)}),
                 (QStringList{"Restored", "Unchange", "Restored"}));
    }

    // A file found as it was before the run (put back by hand here, as a file the run failed on
    // is) is as before: its row says Restored, not Kept.
    void aFileAlreadyAsBeforeTheRunIsRestoredAfterUndo()
    {
        ReviewFixture f;
        f.clickAndWait(f.form->SpeedButton1);
        f.writeFile(QStringLiteral("a.txt"), "one old line\r\nsame\r\n");
        f.dialogs.answers.push_back(true);
        FormFixture::click(f.form->SpeedButtonUndoRun);
        QCOMPARE(FormFixture::readFile(f.paths[2]), QByteArray("old\nx\nx\nx\nx\nx\nx\nx\nold\n"));
        QCOMPARE((QStringList{f.status(0), f.status(1), f.status(2)}),
                 (QStringList{"Restored", "Unchange", "Restored"}));
    }

    void answeringNoToTheUndoQuestionChangesNothing()
    {
        ReviewFixture f;
        f.clickAndWait(f.form->SpeedButton1);
        FormFixture::click(f.form->SpeedButtonUndoRun);
        // No answer was queued, which the test dialogs take as No; there is no second message.
        QCOMPARE(f.dialogs.shown.size(), std::size_t(1));
        QCOMPARE(FormFixture::readFile(f.paths[0]), QByteArray("one new line\r\nsame\r\n"));
    }

    void aRunWithoutBackupsWarnsOnceUnlessToldNotTo()
    {
        ReviewFixture f;
        f.dialogs.answers.push_back(true);  // yes, no backups
        FormFixture::click(f.form->saveOptions->CheckBox4);
        f.chooseTask();
        f.clickAndWait(f.form->SpeedButton1);  // the warning, answered No: nothing runs
        QCOMPARE(f.dialogs.shown.back().kind, std::string("yesnoonce"));
        QCOMPARE(f.dialogs.shown.back().title, std::string("Run without backups"));
        QCOMPARE(FormFixture::readFile(f.paths[0]), QByteArray("one old line\r\nsame\r\n"));

        f.chooseTask();
        f.dialogs.onceAnswers.push_back({true, true});
        f.clickAndWait(f.form->SpeedButton1);
        QCOMPARE(FormFixture::readFile(f.paths[0]), QByteArray("one new line\r\nsame\r\n"));
        const std::size_t asked = f.dialogs.shown.size();

        f.writeFile(QStringLiteral("a.txt"), "old again\n");
        f.chooseTask();
        f.clickAndWait(f.form->SpeedButton1);
        QCOMPARE(f.dialogs.shown.size(), asked);  // not asked again
        QCOMPARE(FormFixture::readFile(f.paths[0]), QByteArray("new again\n"));

        FormFixture::click(f.form->SpeedButtonUndoRun);
        QCOMPARE(f.dialogs.shown.back().text,
                 std::string("This run wrote over the original files without backups, so it cannot be undone."));
    }

    void saveReportWritesTheLastRunsRows()
    {
        ReviewFixture f;
        QVERIFY(!f.form->SpeedButtonSaveReport->isEnabled());
        f.clickAndWait(f.form->SpeedButton1);
        QVERIFY(f.form->SpeedButtonSaveReport->isEnabled());
        f.clickAndWait(f.form->SpeedButtonReview);  // a later review does not change the report
        const std::string report = f.path(QStringLiteral("report.json"));
        f.dialogs.savePaths.push_back(report);
        FormFixture::click(f.form->SpeedButtonSaveReport);
        const nlohmann::json json = nlohmann::json::parse(FormFixture::readFile(report).toStdString());
        // These are a.txt and c.txt; b.txt is among the three rows though it was not modified.
        QCOMPARE(json["summary"]["modified"].get<int>(), 2);
        QCOMPARE(json["rows"].size(), std::size_t(3));
        for (std::size_t row = 0; row < 3; ++row) {
            QCOMPARE(json["rows"][row]["path"].get<std::string>(), f.paths[row]);
            // The list still shows the run's statuses, as the review in between changed none of
            // them.
            QCOMPARE(QString::fromStdString(json["rows"][row]["status"].get<std::string>()), f.status(static_cast<int>(row)));
        }
        QCOMPARE(json["rows"][2]["edits"].get<int>(), 2);
        QVERIFY(json["rows"][0].contains("backup"));
    }

    void toolbarButtonsHavePicturesTipsAndKeys()
    {
        ReviewFixture f;
        for (QToolButton* button :
             {f.form->SpeedButtonReview, f.form->SpeedButtonUndoRun, f.form->SpeedButtonSaveReport}) {
            QVERIFY(!button->icon().isNull());
            QVERIFY2(button->toolTip().contains(QStringLiteral("Ctrl+Shift+")), qPrintable(button->toolTip()));
            QVERIFY(button->isVisible());
        }
        // The key press goes to the form itself, so the shortcut has to work without a click on
        // the button.
        QTest::keyClick(f.form.get(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(f.waitIdle());
        QVERIFY(f.form->reviewWindow());
    }
};

static RegisterUiTest<ReviewTest> registerReviewTest;

#include "review_test.moc"
