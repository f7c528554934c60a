#include "platform/qt/qt_shell.h"
#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"
#include "ui/Unit2.h"
#include "ui/file_viewer.h"
#include "ui/help_browser.h"
#include "ui/help_pages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>

namespace {

// A window over a shell that can open nothing, as on a system without a browser or file manager.
struct NoOpenerFixture : FormFixture {
    NoOpenerFixture() { shell.opens = false; }

    QList<FileViewer*> viewers() const { return form->findChildren<FileViewer*>(); }
    // Gives null for no viewer, for a hidden one and for two or more, so a null check in a test
    // also catches a viewer left over from an earlier step.
    FileViewer* onlyViewer() const
    {
        const QList<FileViewer*> shown = viewers();
        return shown.size() == 1 && shown.front()->isVisible() ? shown.front() : nullptr;
    }
    HelpBrowser* helpBrowser() const
    {
        // findChild also finds a hidden browser. The visibility test makes a closed help window
        // count as none, although the object still exists.
        HelpBrowser* browser = form->findChild<HelpBrowser*>();
        return browser != nullptr && browser->isVisible() ? browser : nullptr;
    }
    void selectRow(int row)
    {
        form->ListView1->selectRow(row);
        QCoreApplication::processEvents();
    }
};

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // setUrlHandler calls this by its name, "open", through the meta-object system, so it has to
    // stay a slot of a Q_OBJECT class.
    void open(const QUrl& url) { opened << url; }
};

}  // namespace

class FallbackTest : public QObject {
    Q_OBJECT
private slots:
    void previewIsShownReadOnlyWithItsPathToCopy()
    {
        NoOpenerFixture f;
        TForm1& w = *f.form;
        const std::string file = f.writeFile(QStringLiteral("page.txt"), "an old line\n");
        w.AddFile(file);
        f.clickTab(w.PageControl1, 1);
        f.clickTab(w.PageControl2, 2);
        w.textPage->RichEdit2->setPlainText(QStringLiteral("old"));
        w.textPage->RichEdit4->setPlainText(QStringLiteral("new"));
        FormFixture::click(w.SpeedButton3);
        QVERIFY(f.waitIdle());

        QCOMPARE(f.shell.launches.size(), std::size_t(1));
        const std::string preview = f.shell.launches[0].second;
        FileViewer* viewer = f.onlyViewer();
        QVERIFY(viewer != nullptr);
        QVERIFY(viewer->Note->text().contains(QStringLiteral("No program")));
        QCOMPARE(viewer->PathBox->text(), QString::fromStdString(preview));
        QVERIFY(viewer->TextBox->isVisible());
        QVERIFY(viewer->TextBox->isReadOnly());
        QCOMPARE(viewer->TextBox->toPlainText(), QStringLiteral("an new line\n"));
        QApplication::clipboard()->clear();
        FormFixture::click(viewer->CopyPathButton);
        QCOMPARE(QApplication::clipboard()->text(), QString::fromStdString(preview));
        FormFixture::click(viewer->CloseButton);
        QTRY_VERIFY(f.viewers().isEmpty());
    }

    // Open, Open with Text Editor, Open folder and the two folder buttons.
    void filesAndFoldersSayTheyCouldNotBeOpened()
    {
        NoOpenerFixture f;
        TForm1& w = *f.form;
        const std::string file = f.writeFile(QStringLiteral("notes.txt"), "\xEF\xBB\xBFnotes \xC3\xA9\n");
        w.AddFile(file);
        f.selectRow(0);
        struct Case {
            const char* name;
            std::function<void()> act;
            QString path;
            bool text;
        };
        const QString folder = f.folder.path();
        const Case cases[] = {
            {"Open", [&] { w.Open1->trigger(); }, QString::fromStdString(file), true},
            {"Open with text editor", [&] { w.OpenwithNotepad1->trigger(); }, QString::fromStdString(file), true},
            {"Open folder", [&] { w.Folder1->trigger(); }, folder, false},
            {"open the backup folder",
             [&] {
                 w.saveOptions->Edit44->setText(folder);
                 FormFixture::click(w.saveOptions->SpeedButton7);
             },
             folder, false},
        };
        for (const Case& c : cases) {
            c.act();
            FileViewer* viewer = f.onlyViewer();
            QVERIFY2(viewer != nullptr, c.name);
            QCOMPARE(viewer->PathBox->text(), c.path);
            QVERIFY2(viewer->TextBox->isVisible() == c.text, c.name);
            if (c.text)
                QCOMPARE(viewer->TextBox->toPlainText(), QStringLiteral("notes \u00e9\n"));
            delete viewer;
        }
    }

    void aFileThatCannotBeReadIsNamedWithTheReason()
    {
        NoOpenerFixture f;
        TForm1& w = *f.form;
        // The path is listed but no such file is written, so the shell's refusal is followed by a
        // failed read.
        w.AddFile(f.path(QStringLiteral("gone.txt")));
        f.selectRow(0);
        w.Open1->trigger();
        FileViewer* viewer = f.onlyViewer();
        QVERIFY(viewer != nullptr);
        QVERIFY(viewer->Note->text().contains(QStringLiteral("could not be read")));
        QVERIFY(!viewer->TextBox->isVisible());
    }

    void helpAndF1ShowTheBundledGuide()
    {
        NoOpenerFixture f;
        TForm1& w = *f.form;
        FormFixture::click(w.SpeedButton13);
        HelpBrowser* help = f.helpBrowser();
        QVERIFY(help != nullptr);
        QCOMPARE(help->Browser->source(), QUrl(QString::fromStdString(HelpPageAddress())));
        QVERIFY(help->Browser->toPlainText().contains(QStringLiteral("User guide")));
        QVERIFY(f.viewers().isEmpty());

        // A link to another page of the guide is followed in the browser; Back returns.
        help->Browser->anchorClicked(QUrl(QStringLiteral("product.html")));
        // Comparing the end alone holds whether the browser keeps the relative link or resolves it
        // to a full address.
        QVERIFY(help->Browser->source().toString().endsWith(QStringLiteral("product.html")));
        FormFixture::click(help->BackButton);
        QCOMPARE(help->Browser->source(), QUrl(QString::fromStdString(HelpPageAddress())));
        // A web address the system cannot open is shown for copying.
        help->Browser->anchorClicked(QUrl(QStringLiteral("https://www.example.org/quenbrook")));
        QCOMPARE(help->AddressBox->text(), QStringLiteral("https://www.example.org/quenbrook"));
        QVERIFY(help->Note->text().contains(QStringLiteral("copy")));

        FormFixture::click(help->CloseButton);
        QVERIFY(f.helpBrowser() == nullptr);
        w.ListView1->setFocus();
        QTest::keyClick(w.ListView1, Qt::Key_F1);
        // Close must hide the window rather than delete it: the pointer from the first opening is
        // compared here, and the count below shows that F1 made no second one.
        QVERIFY(f.helpBrowser() == help);  // the same window again
        QCOMPARE(w.findChildren<HelpBrowser*>().size(), 1);
    }

    // The guide's pictures are drawn no wider than the page, in proportion, and at their own
    // size again once the window is wide enough: the viewer never scrolls sideways.
    void theGuidesPicturesFitTheViewer()
    {
        HelpBrowser help(nullptr, nullptr);
        help.showPage(QUrl(QString::fromStdString(HelpPageAddress())));
        const auto pictures = [&help] {
            std::vector<QTextImageFormat> found;
            for (QTextBlock block = help.Browser->document()->begin(); block.isValid(); block = block.next())
                for (auto piece = block.begin(); !piece.atEnd(); ++piece)
                    if (const QTextImageFormat image = piece.fragment().charFormat().toImageFormat(); image.isValid())
                        found.push_back(image);
            return found;
        };
        for (const int width : {820, 2000}) {  // the window as it opens, and wide
            help.resize(width, 600);
            QCoreApplication::processEvents();
            const std::vector<QTextImageFormat> shown = pictures();
            QVERIFY(shown.size() >= 2);
            for (const QTextImageFormat& image : shown) {
                QVERIFY2(image.width() <= help.Browser->viewport()->width(), qPrintable(image.name()));
                QVERIFY(image.width() > 0);
            }
            QCOMPARE(help.Browser->horizontalScrollBar()->maximum(), 0);
            if (width == 2000)  // wide enough: the screenshot (928 by 475) at its own size
                QCOMPARE(std::pair(shown.front().width(), shown.front().height()), std::pair(928.0, 475.0));
            else
                QVERIFY(qAbs(shown.front().width() / shown.front().height() - 928.0 / 475.0) < 0.01);
        }
    }

    void aMissingGuideIsNamed()
    {
        HelpBrowser help(nullptr, nullptr);
        QTemporaryDir empty;
        const QUrl page = QUrl::fromLocalFile(empty.filePath(QStringLiteral("index.html")));
        // Has to come before showPage. It silences the browser's warning and also demands it: the
        // test fails if no matching message arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*index.html.*")));
        help.showPage(page);
        QVERIFY(help.Note->text().contains(QStringLiteral("missing")));
        QCOMPARE(help.AddressBox->text(), page.toLocalFile());
    }

    void aboutLinkShowsTheProductPage()
    {
        NoOpenerFixture f;
        TForm1& w = *f.form;
        w.ProgressBar1->show();  // the About box without blocking
        FormFixture::click(w.SpeedButton8);
        w.Form2->Label4Click();
        HelpBrowser* help = f.helpBrowser();
        QVERIFY(help != nullptr);
        QCOMPARE(help->Browser->source(), QUrl(QString::fromStdString(ProductPageAddress())));
        w.Form2->hide();
        w.ProgressBar1->hide();
    }

    void whenTheSystemOpensItNoWindowOfOursAppears()
    {
        FormFixture f;
        TForm1& w = *f.form;
        w.AddFile(f.writeFile(QStringLiteral("a.txt"), "a"));
        w.ListView1->selectRow(0);
        w.Open1->trigger();
        w.Folder1->trigger();
        FormFixture::click(w.SpeedButton13);
        // One launch each for the file, its folder and the help page. As the shell accepted them,
        // neither kind of fallback window may exist, not even hidden.
        QCOMPARE(f.shell.launches.size(), std::size_t(3));
        QVERIFY(w.findChildren<FileViewer*>().isEmpty());
        QVERIFY(w.findChildren<HelpBrowser*>().isEmpty());
    }

    void textEditorCommandNamesNotepadOnlyWhereThereIsOne()
    {
        FormFixture f;
        QCOMPARE(f.form->OpenwithNotepad1->text(), QStringLiteral("Open with &Notepad"));
        f.shell.notepad = false;
        // The second form is made after the flag changes, so the caption may be chosen while a
        // form is built. Declared after the fixture, it is also destroyed before it.
        const std::unique_ptr<TForm1> elsewhere = f.makeForm(f.localFiles);
        QCOMPARE(elsewhere->OpenwithNotepad1->text(), QStringLiteral("Open with &Text Editor"));
    }

    void viewerTextFollowsTheByteOrderMarkAndStopsAtItsLimit()
    {
        QCOMPARE(ViewerText("plain \xC3\xA9", 100), QStringLiteral("plain \u00e9"));
        // The length 6 is given because the text contains zero bytes. The literal is split after
        // \xFE, as the hex escape would otherwise take in the "a". The first two bytes mark
        // little-endian UTF-16, so the other four read as "ab".
        QCOMPARE(ViewerText(std::string("\xFF\xFE" "a\0b\0", 6), 100), QStringLiteral("ab"));
        // With 50 bytes and a limit of 10, the result is ten x, a newline and a notice that names
        // the full size.
        const QString cut = ViewerText(std::string(50, 'x'), 10);
        QVERIFY(cut.startsWith(QString(10, u'x') + u'\n'));
        QVERIFY(cut.contains(QStringLiteral("50 bytes")));
    }

    // The desktop's opener reports success even when it finds no program, so the shell asks first.
    void qtShellReportsWhenNoProgramWouldOpenIt()
    {
        UrlRecorder recorder;
        // Takes over file addresses for the whole process until it is unset below, so the test
        // starts no real program.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        QtShell none([](const QUrl&) { return false; });
        QVERIFY(!none.open("/srv/a.html"));
        QVERIFY(!none.openForViewing("/srv/a.html-Preview1.html"));
        QVERIFY(!none.showInFolder("/srv/a.html"));
        QtShell some([](const QUrl&) { return true; });
        QVERIFY(some.open("/srv/a.html"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // A single address, from the last call: the three refused calls must stop at the
        // predicate, before anything is handed to the desktop.
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/srv/a.html"))});
    }

    void desktopEntryCommandLines_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("command");
        // The space shows the difference between the codes: as a path the file stays one argument,
        // as an address the space becomes %20.
        const QString file = QStringLiteral("/srv/my notes.txt");
        QTest::newRow("file code") << "gedit %F" << QStringList{"gedit", file};
        QTest::newRow("address code") << "kate -b %U" << QStringList{"kate", "-b", "file:///srv/my%20notes.txt"};
        QTest::newRow("no code: file appended") << "mousepad" << QStringList{"mousepad", file};
        // A code that is an argument by itself vanishes with it, as %i does; inside an argument
        // just the code goes, so --class=%c leaves --class=.
        QTest::newRow("other codes dropped") << "xed %i --class=%c %f" << QStringList{"xed", "--class=", file};
        QTest::newRow("quoted program and percent")
            << "\"/opt/my editor/bin/edit\" --title \"100%% sure \\\"x\\\"\" %f"
            << QStringList{"/opt/my editor/bin/edit", "--title", "100% sure \"x\"", file};
        // Without a program there is no command, so the file is not appended here, unlike in the
        // row without a code.
        QTest::newRow("empty") << "" << QStringList{};
    }
    void desktopEntryCommandLines()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, command);
        QCOMPARE(DesktopEntryCommand(exec, QStringLiteral("/srv/my notes.txt")), command);
    }
};

static RegisterUiTest<FallbackTest> registerFallbackTest;

#include "fallback_test.moc"
