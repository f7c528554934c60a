/*
 * Runs the About and Option dialogs, the log command and the help page lookup with real Qt windows
 * and real files, using fakes only for the shell and the message boxes. FakeShell and FakeDialogs
 * record what they are asked, so a test can tell a launch from a message and count both.
 * ModalProbe closes a window from inside ShowModal, which would otherwise hold the test until
 * someone clicked.
 */
#include "platform/local_file_system.h"
#include "tests/ui/ui_test_registry.h"
#include "tests/ui/window_fakes.h"
#include "platform/local_file_system.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/help_pages.h"
#include "ui/log_command.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

namespace {

const std::string kProductPage = "file:///opt/quenbrook/help/product.html";

// The shipped pages, found from this file's place in the source tree.
QString SourceHelpFolder()
{
    // A relative __FILE__ is resolved against the working directory, so the test needs the source
    // tree and, in that case, the folder it was compiled from.
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../../docs/help"));
}

// An unreadable file and an empty one both give an empty string, so callers must treat empty as
// failure.
QString ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The tests need only that the file exists. Its folder must be there already, because opening a
// file makes no folders.
bool WriteFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// Closes the modal window from inside its own event loop and notes how it was shown.
struct ModalProbe {
    // False until the timer fires, so a probe that never ran fails the test.
    bool wasVisible = false;
    bool wasModal = false;

    void closeSoon(QDialog& dialog, QPushButton* button)
    {
        // A zero timer fires once an event loop runs, here the one inside ShowModal, so closeSoon
        // must be called first. With the dialog as context the call is dropped if the dialog is
        // destroyed; the probe itself must live until the timer fires.
        QTimer::singleShot(0, &dialog, [this, &dialog, button] {
            // Read before the click, which closes the window and would change the answers.
            wasVisible = dialog.isVisible();
            wasModal = dialog.isModal() || dialog.testAttribute(Qt::WA_ShowModal);
            QTest::mouseClick(button, Qt::LeftButton);
        });
    }
};

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void aboutBoxShowsNameVersionContactAndLink()
    {
        FakeShell shell;
        TForm2 about(shell, [] { return kProductPage; });
        QCOMPARE(about.windowTitle(), QStringLiteral("About"));
        QCOMPARE(about.Label1->text(), QStringLiteral("Quenbrook"));
        QVERIFY(about.Label1->font().bold());
        QCOMPARE(about.Label2->text(), QStringLiteral("Version 2.3"));
        QVERIFY(about.Label3->text().contains(u'@'));
        QVERIFY(!about.Label4->text().isEmpty());
        QCOMPARE(about.Label4->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(about.Button1->text(), QStringLiteral("OK"));
        QVERIFY(about.Button1->isDefault());
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QVERIFY(about.width() >= 269 && about.height() >= 165);
        QVERIFY(about.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }

    void theLinkOpensTheProductPageAndOkCloses()
    {
        FakeShell shell;
        TForm2 about(shell, [] { return kProductPage; });
        about.ShowWithoutBlocking();
        QVERIFY(about.isVisible());
        QVERIFY(!about.isModal());
        QTest::mouseClick(about.Label4, Qt::LeftButton);
        QCOMPARE(shell.launches, (std::vector<std::pair<std::string, std::string>>{{"open", kProductPage}}));
        QTest::mouseClick(about.Button1, Qt::LeftButton);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
        // OK must not launch anything: the one launch is still the link's.
        QCOMPARE(shell.launches.size(), std::size_t(1));
    }

    void aboutShownWhenIdleIsModalEvenIfOpenSinceARun()
    {
        FakeShell shell;
        TForm2 about(shell, [] { return kProductPage; });
        // The same dialog serves both rounds. In the second it is already open without being
        // modal, and ShowModal must still make it modal and wait for the click.
        for (bool openSinceARun : {false, true}) {
            if (openSinceARun)
                about.ShowWithoutBlocking();
            ModalProbe probe;
            probe.closeSoon(about, about.Button1);
            about.ShowModal();
            QVERIFY(probe.wasVisible);
            QVERIFY(probe.wasModal);
            QVERIFY(!about.isVisible());
        }
    }

    void optionDialogHasAnEmptyGeneralPageAndBothButtonsClose()
    {
        TForm3 options;
        QCOMPARE(options.windowTitle(), QStringLiteral("Option"));
        QCOMPARE(options.PageControl1->count(), 1);
        QCOMPARE(options.PageControl1->tabText(0), QStringLiteral("General"));
        QVERIFY(options.TabSheet1->findChildren<QWidget*>().isEmpty());
        QCOMPARE(options.Button1->text(), QStringLiteral("OK"));
        QCOMPARE(options.Button2->text(), QStringLiteral("Cancel"));
        QCOMPARE(options.minimumSize(), options.maximumSize());
        QVERIFY(options.width() >= 392 && options.height() >= 402);
        QVERIFY(!(options.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        // Shown again for each button, because the click before has hidden it.
        for (QPushButton* button : {options.Button1, options.Button2}) {
            options.show();
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY2(!options.isVisible(), qPrintable(button->text()));
        }
    }

    void logOpensTheFileOrSaysThereIsNone()
    {
        QTemporaryDir appData;
        // The trailing slash is needed: the expected log path is this string with logs.log put
        // straight after it.
        const std::string folder = appData.path().toStdString() + "/";
        LocalFileSystem files;
        FakeShell shell;
        FakeDialogs dialogs;

        OpenLogFile(folder, files, shell, dialogs);
        QCOMPARE(dialogs.texts(), std::vector<std::string>{"No Log file!"});
        QCOMPARE(dialogs.shown[0].kind, std::string("inform"));
        QVERIFY(shell.launches.empty());

        // Another name in the folder is not the log.
        QVERIFY(WriteFile(appData.filePath(QStringLiteral("logs.log.bak"))));
        QVERIFY(QDir().mkdir(appData.filePath(QStringLiteral("logs"))));
        // Neither logs.log.bak nor a folder named logs counts, so a second message appears and
        // nothing is launched.
        OpenLogFile(folder, files, shell, dialogs);
        QCOMPARE(dialogs.shown.size(), std::size_t(2));
        QVERIFY(shell.launches.empty());

        QVERIFY(WriteFile(appData.filePath(QStringLiteral("logs.log"))));
        OpenLogFile(folder, files, shell, dialogs);
        QCOMPARE(shell.launches, (std::vector<std::pair<std::string, std::string>>{{"open", folder + "logs.log"}}));
        QCOMPARE(dialogs.shown.size(), std::size_t(2));
    }

    void pageAddressesComeFromTheFirstFolderThatHoldsThePage()
    {
        QTemporaryDir root;
        const QString beside = root.filePath(QStringLiteral("bin/help"));
        const QString source = root.filePath(QStringLiteral("source tree/docs/help"));
        QVERIFY(QDir().mkpath(beside) && QDir().mkpath(source));
        // index.html lies only in the second folder and product.html in both, so the cases show
        // that the search goes on past a folder without the page and stops at the first that has
        // it. missing.html is in neither and gets an address in the first folder.
        QVERIFY(WriteFile(source + QStringLiteral("/index.html")));
        QVERIFY(WriteFile(source + QStringLiteral("/product.html")));
        QVERIFY(WriteFile(beside + QStringLiteral("/product.html")));
        const LocalFileSystem files;
        const std::vector<std::string> folders{beside.toStdString(), source.toStdString()};
        const auto address = [](const QString& path) {
            return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toStdString();
        };

        struct Case {
            const char* page;
            std::string expected;
        };
        const std::vector<Case> cases = {
            {"product.html", address(beside + QStringLiteral("/product.html"))},
            {"index.html", address(source + QStringLiteral("/index.html"))},
            {"missing.html", address(beside + QStringLiteral("/missing.html"))},
        };
        for (const Case& c : cases) {
            const std::string found = PageAddressIn(files, folders, c.page);
            QVERIFY2(found == c.expected, c.page);
            QVERIFY2(found.rfind("file:///", 0) == 0, c.page);
        }
        QVERIFY(PageAddressIn(files, folders, "index.html").find("source%20tree") != std::string::npos);
        // With no folders to look in there is no fallback either, so the address is empty.
        QCOMPARE(PageAddressIn(files, {}, "index.html"), std::string());
    }

    void theProgramsOwnPagesAreLocalFiles()
    {
        // Only the scheme and the page name are checked, so the test holds wherever the pages lie.
        const std::string help = HelpPageAddress();
        const std::string product = ProductPageAddress();
        QVERIFY(help.rfind("file:///", 0) == 0);
        QVERIFY(product.rfind("file:///", 0) == 0);
        QVERIFY(QString::fromStdString(help).endsWith(QStringLiteral("/index.html")));
        QVERIFY(QString::fromStdString(product).endsWith(QStringLiteral("/product.html")));
    }

    void theShippedPagesHoldEveryFileTheyLinkTo()
    {
        const QDir folder(SourceHelpFolder());
        // Captures the file part of a double-quoted link: product.html#top gives product.html. The
        // colon is barred so that addresses with a scheme do not match, and a bare #anchor has no
        // file part, so it is left to the check further down.
        const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"#:]+)(?:#[^\"]*)?\""));
        for (const char* page : {"index.html", "product.html"}) {
            const QString text = ReadText(folder.filePath(QString::fromLatin1(page)));
            QVERIFY2(!text.isEmpty(), page);
            // Counts the matches, so a page in which the pattern finds no link fails instead of
            // passing unseen.
            int links = 0;
            for (auto match = reference.globalMatch(text); match.hasNext(); ++links) {
                const QString target = match.next().captured(1);
                QVERIFY2(QFileInfo::exists(folder.filePath(target)), qPrintable(QString::fromLatin1(page)
                                                                                 + QStringLiteral(" -> ") + target));
            }
            QVERIFY2(links > 0, page);
        }
        const QString guide = ReadText(folder.filePath(QStringLiteral("index.html")));
        QVERIFY(guide.contains(QStringLiteral("src=\"screenshot.png\"")));
        // The guide's anchors that its own links jump to exist.
        const QRegularExpression jump(QStringLiteral("href=\"#([^\"]+)\""));
        // An anchor counts as present only if the guide holds id= with the name in double quotes.
        for (auto match = jump.globalMatch(guide); match.hasNext();) {
            const QString anchor = match.next().captured(1);
            QVERIFY2(guide.contains(QStringLiteral("id=\"") + anchor + u'"'), qPrintable(anchor));
        }
    }
};

// Nothing else here creates the test class; this static object ties it to the registry when the
// program starts.
static RegisterUiTest<DialogsTest> registerDialogsTest;

#include "dialogs_test.moc"
