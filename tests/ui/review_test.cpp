#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"
#include "ui/review_window.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeWidget>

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
        form->RichEdit2->setPlainText(QStringLiteral("old"));
        form->RichEdit4->setPlainText(QStringLiteral("new"));
    }
    QString status(int row) const { return form->ListView1->model()->index(row, 1).data().toString(); }
    ReviewWindow* review()
    {
        FormFixture::click(form->SpeedButtonReview);
        return form->reviewWindow();
    }
    static QStringList Lines(const QPlainTextEdit* view) { return view->toPlainText().split(u'\n'); }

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
        QCOMPARE(ReviewFixture::Lines(window->UnifiedView),
                 QStringList({"@@ -1,2 +1,2 @@", "-one old line", "+one new line", " same"}));
        QVERIFY(window->UnifiedView->font().fixedPitch() || QFontInfo(window->UnifiedView->font()).fixedPitch());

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
        const QStringList left = ReviewFixture::Lines(window->LeftView), right = ReviewFixture::Lines(window->RightView);
        QCOMPARE(left.size(), right.size());
        QCOMPARE(left, QStringList({"@@ 1,4", "old", "x", "x", "x", "@@ 6,4", "x", "x", "x", "old"}));
        QCOMPARE(right, QStringList({"@@ 1,4", "new", "x", "x", "x", "@@ 6,4", "x", "x", "x", "new"}));
        // Removed and added rows are coloured, each its own way; context rows are not.
        const auto background = [](const QPlainTextEdit* view, int block) {
            const QList<QTextLayout::FormatRange> formats = view->document()->findBlockByNumber(block).layout()->formats();
            return formats.isEmpty() ? QColor() : formats.first().format.background().color();
        };
        QTRY_VERIFY(background(window->LeftView, 1).isValid());
        QVERIFY(background(window->RightView, 1).isValid());
        QVERIFY(background(window->LeftView, 1) != background(window->RightView, 1));
        QVERIFY(!background(window->LeftView, 2).isValid());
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

        FormFixture::click(window->ApplyButton);
        QCOMPARE(FormFixture::readFile(f.paths[0]), QByteArray("one new line\r\nsame\r\n"));
        QCOMPARE(FormFixture::readFile(f.paths[2]), QByteArray("old\nx\nx\nx\nx\nx\nx\nx\nold\n"));
        QCOMPARE(FormFixture::readFile(d), QByteArray("old d, edited after the review\n"));
        QCOMPARE(f.status(0), QStringLiteral("Changed"));
        QCOMPARE(f.status(2), QStringLiteral("New"));
        QCOMPARE(f.status(3), QStringLiteral("Failed"));
        QCOMPARE(f.form->fileList().row(3).Reason, std::string("the file was changed on disk after the review"));
        // The list's own check marks are as they were.
        for (std::size_t row = 0; row < 4; ++row)
            QVERIFY(f.form->fileList().row(row).Checked);
        QTRY_VERIFY(!f.form->reviewWindow());
    }

    void undoLastRunListsAsksAndPutsTheFilesBack()
    {
        ReviewFixture f;
        FormFixture::click(f.form->SpeedButton1);
        QCOMPARE(FormFixture::readFile(f.paths[0]), QByteArray("one new line\r\nsame\r\n"));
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

        // A second undo says so and does nothing.
        FormFixture::click(f.form->SpeedButtonUndoRun);
        QCOMPARE(f.dialogs.shown.back().text, std::string("This run has already been undone; nothing was changed."));
    }

    void answeringNoToTheUndoQuestionChangesNothing()
    {
        ReviewFixture f;
        FormFixture::click(f.form->SpeedButton1);
        FormFixture::click(f.form->SpeedButtonUndoRun);
        QCOMPARE(f.dialogs.shown.size(), std::size_t(1));
        QCOMPARE(FormFixture::readFile(f.paths[0]), QByteArray("one new line\r\nsame\r\n"));
    }

    void aRunWithoutBackupsWarnsOnceUnlessToldNotTo()
    {
        ReviewFixture f;
        f.dialogs.answers.push_back(true);  // yes, no backups
        FormFixture::click(f.form->CheckBox4);
        f.chooseTask();
        FormFixture::click(f.form->SpeedButton1);  // the warning, answered No: nothing runs
        QCOMPARE(f.dialogs.shown.back().kind, std::string("yesnoonce"));
        QCOMPARE(f.dialogs.shown.back().title, std::string("Run without backups"));
        QCOMPARE(FormFixture::readFile(f.paths[0]), QByteArray("one old line\r\nsame\r\n"));

        f.chooseTask();
        f.dialogs.onceAnswers.push_back({true, true});
        FormFixture::click(f.form->SpeedButton1);
        QCOMPARE(FormFixture::readFile(f.paths[0]), QByteArray("one new line\r\nsame\r\n"));
        const std::size_t asked = f.dialogs.shown.size();

        f.writeFile(QStringLiteral("a.txt"), "old again\n");
        f.chooseTask();
        FormFixture::click(f.form->SpeedButton1);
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
        FormFixture::click(f.form->SpeedButton1);
        QVERIFY(f.form->SpeedButtonSaveReport->isEnabled());
        FormFixture::click(f.form->SpeedButtonReview);  // a later review does not change the report
        const std::string report = f.path(QStringLiteral("report.json"));
        f.dialogs.savePaths.push_back(report);
        FormFixture::click(f.form->SpeedButtonSaveReport);
        const nlohmann::json json = nlohmann::json::parse(FormFixture::readFile(report).toStdString());
        QCOMPARE(json["summary"]["modified"].get<int>(), 2);
        QCOMPARE(json["rows"].size(), std::size_t(3));
        for (std::size_t row = 0; row < 3; ++row) {
            QCOMPARE(json["rows"][row]["path"].get<std::string>(), f.paths[row]);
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
        QTest::keyClick(f.form.get(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(f.form->reviewWindow());
    }
};

static RegisterUiTest<ReviewTest> registerReviewTest;

#include "review_test.moc"
