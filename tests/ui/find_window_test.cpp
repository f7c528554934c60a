#include "tests/ui/run_fixture.h"
#include "tests/ui/ui_test_registry.h"
#include "ui/find_results_model.h"
#include "ui/file_list_model.h"
#include "ui/find_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

namespace {

// The real files, their reads counted.
class CountedReads final : public ForwardingFileSystem {
public:
    IoStatus readDocument(const std::string& path, FileBytes& bytes) override
    {
        ++reads;
        return ForwardingFileSystem::readDocument(path, bytes);
    }
    std::atomic<int> reads = 0;
};

struct CountedFiles {
    CountedReads counted;
};

// A shown window over the real files, some of whose reads the test can hold.
struct FindFixture : CountedFiles, HeldFiles, FormFixture {
    FindFixture() : HeldFiles(&counted), FormFixture(held.get()) {}
    ~FindFixture() { held->release(); }

    // The "replace Word" task with one old word and its match options.
    void chooseWord(const QString& oldWord, bool pattern = false, bool matchCase = true)
    {
        clickTab(form->PageControl1, 1);
        clickTab(form->PageControl2, 0);
        form->wordPage->Edit8->setText(oldWord);
        form->wordPage->WordMatchOptions.RegularExpression->setChecked(pattern);
        form->wordPage->WordMatchOptions.MatchCase->setChecked(matchCase);
    }
    std::string add(const QString& name, const QByteArray& bytes)
    {
        const std::string added = writeFile(name, bytes);
        form->AddFile(added);
        return added;
    }
    FindWindow* find()
    {
        click(form->SpeedButtonFind);
        return form->findWindow();
    }
    bool waitFound() { return QTest::qWaitFor([this] { return !form->findBusy(); }, 20000); }
    std::vector<std::string> listedPaths() const
    {
        std::vector<std::string> paths;
        for (const FileEntry& row : form->fileList().rows())
            paths.push_back(row.Path);
        return paths;
    }
};

QString Cell(const QTableView* table, int row, int column) { return table->model()->index(row, column).data().toString(); }

// Every listed match as "path:line:column:marked text", as rg --vimgrep -o prints it.
std::vector<std::string> ListedMatches(const FindWindow* window)
{
    std::vector<std::string> lines;
    const QAbstractItemModel* model = window->MatchTable->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex text = model->index(row, FoundMatchesModel::TextField);
        const QPoint span = text.data(kMatchSpanRole).toPoint();
        lines.push_back((Cell(window->MatchTable, row, FoundMatchesModel::FileField) + ':' +
                         Cell(window->MatchTable, row, FoundMatchesModel::LineField) + ':' +
                         Cell(window->MatchTable, row, FoundMatchesModel::ColumnField) + ':' +
                         text.data().toString().mid(span.x(), span.y()))
                            .toStdString());
    }
    return lines;
}

// The file table as "path:count".
std::vector<std::string> FileCounts(const FindWindow* window)
{
    std::vector<std::string> lines;
    for (int row = 0; row < window->FileTable->model()->rowCount(); ++row)
        lines.push_back((Cell(window->FileTable, row, 0) + ':' + Cell(window->FileTable, row, 1)).toStdString());
    return lines;
}

std::vector<std::string> Sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

bool HasRipgrep() { return !QStandardPaths::findExecutable(QStringLiteral("rg")).isEmpty(); }

// ripgrep's lines for these options over these files, sorted.
std::vector<std::string> Ripgrep(QStringList options, const std::vector<std::string>& paths)
{
    options.prepend(QStringLiteral("--no-config"));
    options << QStringLiteral("--");
    for (const std::string& path : paths)
        options << QString::fromStdString(path);
    QProcess rg;
    rg.start(QStringLiteral("rg"), options);
    rg.waitForFinished(20000);
    std::vector<std::string> lines;
    for (const QByteArray& line : rg.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            lines.push_back(line.toStdString());
    return Sorted(lines);
}

// Without ripgrep: every non-overlapping place of a literal in each line, lines ended by LF.
std::vector<std::string> LiteralOracle(const std::string& literal, const std::vector<std::string>& paths)
{
    std::vector<std::string> lines;
    for (const std::string& path : paths) {
        const QList<QByteArray> fileLines = FormFixture::readFile(path).split('\n');
        for (int number = 0; number < fileLines.size(); ++number) {
            const std::string line = fileLines[number].toStdString();
            for (std::size_t at = line.find(literal); at != std::string::npos; at = line.find(literal, at + literal.size()))
                lines.push_back(path + ':' + std::to_string(number + 1) + ':' + std::to_string(at + 1) + ':' + literal);
        }
    }
    return Sorted(lines);
}

// Files of words beyond ASCII, many to a line and some lines longer than the excerpt, with
// LF and CR LF breaks.
std::vector<std::string> WriteWordFiles(FindFixture& f, int count)
{
    std::mt19937 random(38);
    static const char* const words[] = {"hello", "Hello", "HELLO", "hellohello", "help", "h\xC3\xA9llo",
                                        "H\xC3\x89LLO", "world", "a_hello", "\xF0\x9F\x98\x80hello", "x", "lo"};
    std::vector<std::string> paths;
    for (int file = 0; file < count; ++file) {
        QByteArray text;
        const int lines = 1 + static_cast<int>(random() % 20);
        for (int i = 0; i < lines; ++i) {
            const int wordCount = file % 5 == 4 ? 300 : static_cast<int>(random() % 8);
            for (int w = 0; w < wordCount; ++w)
                text += QByteArray(words[random() % std::size(words)]) + (random() % 3 ? " " : "");
            text += file % 2 ? "\r\n" : "\n";
        }
        paths.push_back(f.add(QStringLiteral("words%1.txt").arg(file), text));
    }
    return paths;
}

}  // namespace

class FindWindowTest : public QObject {
    Q_OBJECT
private slots:
    void findListsEveryMatchRipgrepFindsWithCounts()
    {
        struct Case {
            const char* name;
            QString word;
            bool pattern;
            bool matchCase;
            QStringList rgOptions;
        };
        const std::vector<Case> cases = {
            {"literal", QStringLiteral("hello"), false, true, {"-F", "-e", "hello"}},
            {"literal, any case", QString::fromUtf8("h\xC3\xA9llo"), false, false, {"-i", "-F", "-e", "h\xC3\xA9llo"}},
            {"pattern", QString::fromUtf8("h[e\xC3\xA9]l+o\\w*"), true, true, {"-e", "h[e\xC3\xA9]l+o\\w*"}},
        };
        FindFixture f;
        const std::vector<std::string> searched = WriteWordFiles(f, 15);
        // Neither an unchecked file nor a binary one is listed; the binary one is counted as skipped.
        f.add(QStringLiteral("unchecked.txt"), "hello hello\n");
        f.form->fileList().setChecked(f.form->fileList().size() - 1, false);
        f.add(QStringLiteral("binary.dat"), QByteArray("hello\0hello\n", 12));
        for (const Case& c : cases) {
            if (!HasRipgrep() && c.rgOptions.front() != QStringLiteral("-F"))
                continue;  // the oracle without ripgrep knows literals of one case only
            f.chooseWord(c.word, c.pattern, c.matchCase);
            FindWindow* window = f.find();
            QVERIFY2(window && f.waitFound(), c.name);
            const std::vector<std::string> expected =
                HasRipgrep() ? Ripgrep(QStringList{"--vimgrep", "-o"} + c.rgOptions, searched)
                             : LiteralOracle(c.word.toStdString(), searched);
            QVERIFY2(expected.size() > 100, c.name);  // enough to show a fault
            QVERIFY2(Sorted(ListedMatches(window)) == expected, c.name);
            std::vector<std::string> counts;
            if (HasRipgrep()) {
                counts = Ripgrep(QStringList{"--count-matches"} + c.rgOptions, searched);
                QVERIFY2(Sorted(FileCounts(window)) == counts, c.name);
            }
            const QString summary = window->SummaryLabel->text();
            QVERIFY2(summary.startsWith(QStringLiteral("%1 matches in %2 files of 16 files searched")
                                            .arg(expected.size())
                                            .arg(HasRipgrep() ? counts.size() : FileCounts(window).size())),
                     qPrintable(summary));
            QVERIFY2(summary.contains(QStringLiteral("1 binary file skipped")), qPrintable(summary));
            QVERIFY(window->NotListedLabel->isHidden());
            QVERIFY(window->KeepWithButton->isEnabled() && window->KeepWithoutButton->isEnabled());
        }
    }

    // A line longer than the excerpt shows the part around its match, cut with an ellipsis.
    void aLongLineIsShownAroundItsMatch()
    {
        FindFixture f;
        const std::string path = f.add(QStringLiteral("long.txt"), QByteArray(5000, 'a') + "hello" + QByteArray(5000, 'b') + "\n");
        f.chooseWord(QStringLiteral("hello"));
        FindWindow* window = f.find();
        QVERIFY(window && f.waitFound());
        QCOMPARE(ListedMatches(window), std::vector<std::string>{path + ":1:5001:hello"});
        const QString text = Cell(window->MatchTable, 0, FoundMatchesModel::TextField);
        QVERIFY(text.startsWith(QChar(0x2026)) && text.endsWith(QChar(0x2026)));
        QVERIFY(text.size() <= int(KeptMatches::kExcerptBytes) + 2);
    }

    void matchesBeyondTheLimitAreCountedNotListed()
    {
        constexpr std::size_t kLimit = 5;
        struct Case {
            const char* name;
            int first, second;  // matches in each of two files
        };
        const std::vector<Case> cases = {{"below", 2, 2}, {"at", 3, 2}, {"above, in the second file", 3, 3},
                                         {"above, in the first file", 7, 1}};
        FindFixture f;
        for (const Case& c : cases) {
            f.form->listModel().clear();
            f.add(QStringLiteral("one.txt"), Lines("hello", c.first));
            f.add(QStringLiteral("two.txt"), Lines("x hello", c.second));
            f.chooseWord(QStringLiteral("hello"));
            FindWindow window(*f.held, {}, nullptr, kLimit);
            window.start(f.form->fileList(), f.form->ReadEditTask());
            QVERIFY2(QTest::qWaitFor([&] { return !window.busy(); }, 20000), c.name);
            const auto total = static_cast<std::size_t>(c.first + c.second);
            QCOMPARE(std::size_t(window.MatchTable->model()->rowCount()), std::min(total, kLimit));
            // The counts are whole, listed or not.
            QVERIFY2(FileCounts(&window) == (std::vector<std::string>{f.path(QStringLiteral("one.txt")) + ':' +
                                                                           std::to_string(c.first),
                                                                       f.path(QStringLiteral("two.txt")) + ':' +
                                                                           std::to_string(c.second)}),
                     c.name);
            QVERIFY2(window.SummaryLabel->text().startsWith(QStringLiteral("%1 matches in 2 files").arg(total)), c.name);
            QCOMPARE(window.NotListedLabel->isHidden(), total <= kLimit);
            if (total > kLimit)
                QCOMPARE(window.NotListedLabel->text(),
                         QStringLiteral("\u2026 %1 more %2 counted, not listed: the first 5 are listed")
                             .arg(total - kLimit)
                             .arg(total - kLimit == 1 ? QStringLiteral("match") : QStringLiteral("matches")));
        }
    }

    // At the real limit, and a file of many more matches than it, as the window finds them.
    void theWindowKeepsAtMostItsLimit()
    {
        FindFixture f;
        const std::size_t total = KeptMatches::kMostKept + 1;
        f.add(QStringLiteral("many.txt"), Lines("hello", static_cast<int>(total)));
        f.chooseWord(QStringLiteral("hello"));
        FindWindow* window = f.find();
        QVERIFY(window && f.waitFound());
        QCOMPARE(std::size_t(window->MatchTable->model()->rowCount()), KeptMatches::kMostKept);
        QCOMPARE(window->NotListedLabel->text(),
                 QStringLiteral("\u2026 1 more match counted, not listed: the first 100000 are listed"));
        QCOMPARE(Cell(window->MatchTable, int(KeptMatches::kMostKept) - 1, FoundMatchesModel::LineField),
                 QString::number(KeptMatches::kMostKept));
    }

    // Keeping either kind removes the searched files of the other; what was not searched stays.
    void narrowingKeepsOneKindAndWhatWasNotSearched()
    {
        struct Case {
            const char* name;
            KeepFiles keep;
            std::vector<QString> left;
        };
        const std::vector<Case> cases = {
            {"with matches", KeepFiles::WithMatches, {"a.txt", "c.txt", "d.dat", "f.txt"}},
            {"without matches", KeepFiles::WithoutMatches, {"b.txt", "c.txt", "d.dat", "e.txt"}},
        };
        for (const Case& c : cases) {
            FindFixture f;
            f.add(QStringLiteral("a.txt"), "hello\n");
            f.add(QStringLiteral("b.txt"), "nothing\n");
            f.add(QStringLiteral("c.txt"), "hello, but unchecked\n");
            f.form->fileList().setChecked(2, false);
            f.add(QStringLiteral("d.dat"), QByteArray("hello\0", 6));
            f.add(QStringLiteral("e.txt"), "help\n");
            f.add(QStringLiteral("f.txt"), "say hello\n");
            f.chooseWord(QStringLiteral("hello"));
            FindWindow* window = f.find();
            QVERIFY2(window && f.waitFound(), c.name);
            FormFixture::click(c.keep == KeepFiles::WithMatches ? window->KeepWithButton : window->KeepWithoutButton);
            std::vector<std::string> left;
            for (const QString& name : c.left)
                left.push_back(f.path(name));
            QVERIFY2(f.listedPaths() == left, c.name);
            QCOMPARE(f.form->listModel().rowCount(), 4);
            QVERIFY2(f.form->StatusPanel->text().startsWith(QStringLiteral("Removed 2 searched files")), c.name);
            QVERIFY(window->SummaryLabel->text().endsWith(
                QStringLiteral("The list now keeps the files ") +
                (c.keep == KeepFiles::WithMatches ? QStringLiteral("with matches") : QStringLiteral("without matches"))));
            // Once narrowed, the list is not narrowed again by the same find.
            QVERIFY(!window->KeepWithButton->isEnabled() && !window->KeepWithoutButton->isEnabled());
        }
    }

    // A run reports its statuses by row, so the results narrow the list only while none goes on.
    void narrowingWaitsWhileARunGoesOn()
    {
        FindFixture f;
        const std::string a = f.add(QStringLiteral("a.txt"), "hello\n");
        f.add(QStringLiteral("b.txt"), "nothing\n");
        f.form->saveOptions->Edit44->setText(f.folder.filePath(QStringLiteral("Backups")));
        f.chooseWord(QStringLiteral("hello"));
        FindWindow* window = f.find();
        QVERIFY(window && f.waitFound());
        QVERIFY(window->KeepWithButton->isEnabled());
        f.held->holdSave(a);
        FormFixture::click(f.form->SpeedButton1);
        QVERIFY(QTest::qWaitFor([&] { return f.held->waiting() == 1; }, 20000));
        QCoreApplication::processEvents();
        QVERIFY(!window->KeepWithButton->isEnabled() && !window->KeepWithoutButton->isEnabled());
        QVERIFY(!f.form->SpeedButtonFind->isEnabled());
        f.held->release();
        QVERIFY(f.waitIdle());
        QVERIFY(QTest::qWaitFor([&] { return window->KeepWithButton->isEnabled(); }, 20000));
        QVERIFY(f.form->SpeedButtonFind->isEnabled());
    }

    // Stop ends the find where it was; narrowing then leaves the files it did not reach.
    void stopEndsTheFindAndNarrowingLeavesWhatItDidNotReach()
    {
        FindFixture f;
        f.form->runJob().setJobs(1);
        const QByteArray texts[] = {"hello\n", "none\n", "none\n", "hello\n", "none\n", "hello\n"};
        std::vector<std::string> paths;
        for (int i = 0; i < 6; ++i)
            paths.push_back(f.add(QStringLiteral("f%1.txt").arg(i), texts[i]));
        f.held->holdRead(paths[2]);
        f.chooseWord(QStringLiteral("hello"));
        FindWindow* window = f.find();
        QVERIFY(window);
        QVERIFY(QTest::qWaitFor([&] { return f.held->waiting() == 1; }, 20000));
        QVERIFY(f.form->findBusy());
        QVERIFY(!window->KeepWithButton->isEnabled());  // only once the find is over
        FormFixture::click(window->StopButton);
        f.held->release();
        QVERIFY(f.waitFound());
        QVERIFY(window->outcome() && window->outcome()->stopped);
        QCOMPARE(FileCounts(window), std::vector<std::string>{paths[0] + ":1"});
        QVERIFY2(window->SummaryLabel->text().startsWith(QStringLiteral("Stopped after 3 of 6 files: 1 match in 1 file")),
                 qPrintable(window->SummaryLabel->text()));
        QVERIFY(window->SummaryLabel->text().endsWith(QStringLiteral("Narrowing the list leaves the 3 files not searched in it")));
        FormFixture::click(window->KeepWithButton);
        QCOMPARE(f.listedPaths(), (std::vector<std::string>{paths[0], paths[3], paths[4], paths[5]}));
    }

    // The find works off the window's thread: the window goes on handling events, the
    // commands that would write wait, and closing the results, or Esc, stops the find.
    void theWindowStaysResponsiveAndClosingStopsTheFind()
    {
        for (const bool byEscape : {false, true}) {
            const char* const how = byEscape ? "Esc" : "Close";
            FindFixture f;
            f.form->runJob().setJobs(1);
            std::vector<std::string> paths;
            for (int i = 0; i < 40; ++i)
                paths.push_back(f.add(QStringLiteral("f%1.txt").arg(i), "hello\n"));
            f.held->holdRead(paths[1]);
            f.chooseWord(QStringLiteral("hello"));
            const QPointer<FindWindow> window = f.find();
            QVERIFY2(window && window->isVisible(), how);
            QVERIFY(QTest::qWaitFor([&] { return f.held->waiting() == 1; }, 20000));
            bool timerRan = false;
            QTimer::singleShot(0, f.form.get(), [&] { timerRan = f.form->findBusy(); });
            QVERIFY(QTest::qWaitFor([&] { return timerRan; }, 20000));
            // The first file's match is shown while the find goes on.
            QVERIFY(QTest::qWaitFor([&] { return window->MatchTable->model()->rowCount() == 1; }, 20000));
            for (QToolButton* command : {f.form->SpeedButton1, f.form->SpeedButton3, f.form->SpeedButtonReview,
                                         f.form->SpeedButtonUndoRun, f.form->SpeedButtonFind})
                QVERIFY2(!command->isEnabled(), qPrintable(command->objectName()));
            QTest::keyClick(f.form.get(), Qt::Key_R, Qt::ControlModifier);  // Run's key does nothing meanwhile
            QVERIFY(f.dialogs.shown.empty());

            // The close waits for the file in flight; the files after it are not read. The file
            // is let go once the close has asked the find to stop, as a slow read would end.
            const FindJob& job = window->job();
            std::thread letGo([&] {
                while (!job.stopRequested())
                    std::this_thread::yield();
                f.held->release();
            });
            if (byEscape)
                QTest::keyClick(window->MatchTable, Qt::Key_Escape);
            else
                FormFixture::click(window->CloseButton);
            letGo.join();
            QVERIFY2(!f.form->findBusy(), how);
            QVERIFY2(f.counted.reads < 40, how);
            QVERIFY2(QTest::qWaitFor([&] { return !window || !window->isVisible(); }, 20000), how);
            for (QToolButton* command : {f.form->SpeedButton1, f.form->SpeedButton3, f.form->SpeedButtonReview,
                                         f.form->SpeedButtonUndoRun, f.form->SpeedButtonFind})
                QVERIFY2(command->isEnabled(), qPrintable(command->objectName()));
        }
    }

    // A find that cannot start says why once, and opens no results.
    void refusalsAreSaidOnceAndOpenNoResults()
    {
        struct Case {
            const char* name;
            bool withFile;
            QString word;
            bool pattern;
            const char* says;
        };
        const std::vector<Case> cases = {
            {"no files", false, QStringLiteral("hello"), false, "You have not specified any files"},
            {"no find text", true, QString(), false, "Find needs a find text"},
            {"bad pattern", true, QStringLiteral("hel(lo"), true, "Old word1, position 7: missing closing parenthesis"},
        };
        for (const Case& c : cases) {
            FindFixture f;
            if (c.withFile)
                f.add(QStringLiteral("a.txt"), "hello\n");
            f.chooseWord(c.word, c.pattern);
            QVERIFY2(f.find() == nullptr, c.name);
            QVERIFY2(f.dialogs.shown.size() == 1, c.name);
            QVERIFY2(QString::fromStdString(f.dialogs.shown[0].text).contains(QString::fromLatin1(c.says)),
                     f.dialogs.shown[0].text.c_str());
            QVERIFY2(f.form->SpeedButtonFind->isEnabled(), c.name);
        }
    }

    void findKeyOpensTheResultsFromATextBox()
    {
        FindFixture f;
        const std::string path = f.add(QStringLiteral("a.txt"), "one hello\n");
        f.chooseWord(QStringLiteral("hello"));
        f.form->wordPage->Edit8->setFocus();
        QVERIFY(f.form->SpeedButtonFind->toolTip().contains(QKeySequence(Qt::CTRL | Qt::Key_F).toString(QKeySequence::NativeText)));
        QTest::keyClick(f.form->wordPage->Edit8, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(f.form->findWindow() && f.waitFound());
        QCOMPARE(ListedMatches(f.form->findWindow()), std::vector<std::string>{path + ":1:5:hello"});
        QCOMPARE(f.form->wordPage->Edit8->text(), QStringLiteral("hello"));

        // A double-click on a match opens its file.
        QTableView* table = f.form->findWindow()->MatchTable;
        const QPoint at = table->visualRect(table->model()->index(0, FoundMatchesModel::TextField)).center();
        QVERIFY(QTest::qWaitForWindowExposed(f.form->findWindow()));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(f.shell.launches, (std::vector<std::pair<std::string, std::string>>{{"editor", path}}));
    }
};

static RegisterUiTest<FindWindowTest> registerFindWindowTest;

#include "find_window_test.moc"
