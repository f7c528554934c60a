#include "filelist/scan_setup.h"
#include "filelist/extension_list.h"
#include "tests/ui/ui_test_registry.h"
#include "tests/ui/window_fakes.h"
#include "ui/Unit4.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Taken from the scan code itself, so a change of wording there does not break the comparisons
// here.
const std::string kNoScanFolderMessage(ScanRefusalText(ScanRefusal::NoValidFolder));

// A folder tree held in memory, listed in the order it was built; every other
// file operation fails, since the scan needs none.
class TreeFileSystem final : public FileSystem {
public:
    // Adds a folder (without a trailing separator) and its entries.
    void addFolder(const std::string& folder, std::vector<FolderEntry> entries)
    {
        folders_[folder] = std::move(entries);
    }
    static FolderEntry file(std::string name) { return {std::move(name), false, false}; }
    static FolderEntry folder(std::string name) { return {std::move(name), true, false}; }
    mutable std::vector<std::string> listed;  // every folder listed, in turn

    bool fileExists(const std::string&) const override { return false; }
    bool folderExists(const std::string& path) const override { return folders_.count(withoutSeparator(path)) > 0; }
    bool createFolder(const std::string&) override { return false; }
    IoStatus copyFile(const std::string&, const std::string&, const StopCheck& = {}, const ByteSink& = {}) override
    {
        return IoStatus::Failed("read-only tree");
    }
    void resetAttributes(const std::string&) override {}
    void deleteFile(const std::string&) override {}
    IoStatus readFile(const std::string&, std::string&) override { return IoStatus::Failed("read-only tree"); }
    IoStatus replaceFileWith(const std::string&, const ContentWriter&) override
    {
        return IoStatus::Failed("read-only tree");
    }
    std::vector<FolderEntry> listFolder(const std::string& folder) override
    {
        listed.push_back(withoutSeparator(folder));
        const auto found = folders_.find(withoutSeparator(folder));
        return found == folders_.end() ? std::vector<FolderEntry>() : found->second;
    }

private:
    static std::string withoutSeparator(std::string path)
    {
        while (path.size() > 1 && path.back() == kNativeSeparator)
            path.pop_back();
        return path;
    }
    std::map<std::string, std::vector<FolderEntry>> folders_;
};

// A folder that no real disk holds, so the scan's folder identity leaves it as it is.
const std::string kRoot = "/quenbrook-test-tree/data";

std::string InRoot(const std::string& name) { return kRoot + kNativeSeparator + name; }

std::vector<FolderEntry> Files(const char* stem, int count, const char* extension)
{
    // Names are numbered from 0: Files("f", 3, ".htm") gives f0.htm, f1.htm and f2.htm, in that
    // order.
    std::vector<FolderEntry> files;
    for (int i = 0; i < count; ++i)
        files.push_back(TreeFileSystem::file(std::string(stem) + std::to_string(i) + extension));
    return files;
}

// The dialog over fakes, shown without blocking; the display refreshes at every entry.
struct ScanDialog {
    explicit ScanDialog(std::chrono::milliseconds slice = std::chrono::milliseconds(0), ScanProbe probe = ProbeOnDisk)
    {
        ScanListView view{[this] { listCalls.push_back("suspend@" + std::to_string(events.calls)); },
                          [this](bool showFirstRow) {
                              listCalls.push_back(showFirstRow ? "resume+first" : "resume");
                          }};
        form = std::make_unique<TForm4>(
            FolderScanServices{list, tree, settings, dialogs, folders, events, std::move(view), slice, std::move(probe)});
        form->show();
    }

    // Types the settings and clicks Load.
    void load(const std::string& folder, int typeFilter = kTypeFilterAll, const QString& extensions = {})
    {
        // Must come after the form is shown, because showing can overwrite this box with the
        // stored folder.
        form->Edit1->setText(QString::fromStdString(folder));
        form->ComboBox1->setCurrentIndex(typeFilter);
        form->Edit2->setText(extensions);
        // The click runs the whole scan before it returns, so callers can check the outcome on the
        // next line.
        QTest::mouseClick(form->Button1, Qt::LeftButton);
    }

    std::vector<std::string> paths() const
    {
        std::vector<std::string> all;
        for (const FileEntry& entry : list.rows())
            all.push_back(entry.Path);
        return all;
    }

    TreeFileSystem tree;
    FileList list;
    FakeSettingsStore settings;
    FakeDialogs dialogs;
    FakeFolderPicker folders;
    FakeEventPump events;
    std::vector<std::string> listCalls;
    // Declared last so that it is destroyed first, while the fakes it uses are still alive.
    std::unique_ptr<TForm4> form;
};

QStringList LabelTexts(const QWidget& window)
{
    QStringList texts;
    // The search goes through nested panels too, so labels are found wherever they sit in the
    // window.
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// What the dialog showed each time it handled events.
struct Snapshot {
    // Copied during the scan, because the bar and both panels are cleared again by the time load()
    // returns.
    int position;
    QString folder;
    QString count;
};

}  // namespace

class FolderScanDialogTest : public QObject {
    Q_OBJECT
private slots:
    void windowControlsAndTheirTexts()
    {
        ScanDialog d;
        TForm4& w = *d.form;
        QCOMPARE(w.windowTitle(), QStringLiteral("Load files from folder"));
        QCOMPARE(w.objectName(), QStringLiteral("Form4"));
        for (const char* name : {"Edit1", "SpeedButton6", "CheckBox1", "Edit3", "ComboBox1", "Panel2", "Edit2",
                                 "ProgressBar1", "StatusBar1", "Button1", "Button2"})
            QVERIFY2(w.findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, name);
        QCOMPARE(w.SpeedButton6->toolTip(), QStringLiteral("Add a Folder"));
        QCOMPARE(w.CheckBox1->text(), QStringLiteral("Include all subfolders"));
        QVERIFY(w.CheckBox1->isChecked());
        QCOMPARE(w.Edit2->toolTip(), QStringLiteral("separate each with comma"));
        QCOMPARE(w.Button1->text(), QStringLiteral("Load"));
        QCOMPARE(w.Button2->text(), QStringLiteral("Cancel"));
        const QStringList entries{"Html files(*.htm;*.html)", "Php files(*.php)", "Text files(*.txt)",
                                  "All files(*.*)", "Other Files"};
        QCOMPARE(w.ComboBox1->count(), entries.size());
        for (int i = 0; i < entries.size(); ++i)
            QCOMPARE(w.ComboBox1->itemText(i), entries[i]);
        QCOMPARE(w.ComboBox1->currentIndex(), 0);
        QVERIFY(w.Panel2->isHidden());
        // The maximum matters to the scan: the position counts files up to 500 and then starts
        // again at 1.
        QCOMPARE(w.ProgressBar1->maximum(), 500);
        QCOMPARE(w.ProgressBar1->value(), 0);
        QCOMPARE(w.CountPanel->width(), 60);
        QVERIFY(w.FolderPanel->text().isEmpty() && w.CountPanel->text().isEmpty());

        const QStringList labels = LabelTexts(w);
        for (const char* text : {"Locate a folder:", "Filename filter:", "(Leave it blank if no special filter)",
                                 "File type filter:", "Specify Extention type:", "such as  cpp,pl,php,asp"})
            QVERIFY2(labels.contains(QString::fromLatin1(text)), text);
    }

    void fixedSizeWithACloseBoxAndNoTextCutOff()
    {
        ScanDialog d;
        TForm4& w = *d.form;
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(w.width() >= 401 && w.height() >= 244);
        const Qt::WindowFlags flags = w.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint) && !(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));

        // With the extension panel shown too, every caption fits and nothing moves.
        const QPoint loadAt = w.Button1->pos();
        w.ComboBox1->setCurrentIndex(kTypeFilterOther);
        // Lets pending layout work finish, so that the positions and sizes read below are the
        // final ones.
        QCoreApplication::processEvents();
        QCOMPARE(w.Button1->pos(), loadAt);
        // FolderPanel is left out because it shows the path being scanned, which can be of any
        // length.
        for (const QLabel* label : w.findChildren<QLabel*>())
            if (label->isVisible() && label != w.FolderPanel)
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        for (const QAbstractButton* button : w.findChildren<QAbstractButton*>())
            QVERIFY2(button->width() >= button->minimumSizeHint().width(), qPrintable(button->text()));
        // A child's position is relative to its parent, so it is mapped to window coordinates
        // before it is compared with the window's rectangle.
        for (const QWidget* child : w.findChildren<QWidget*>())
            if (child->isVisible())
                QVERIFY2(w.rect().contains(QRect(child->mapTo(&w, QPoint(0, 0)), child->size())),
                         qPrintable(child->objectName()));
    }

    void exclusionFieldsStartAtTheirDefaults()
    {
        ScanDialog d;
        TForm4& w = *d.form;
        QVERIFY(w.IncludeEdit->text().isEmpty() && w.ExcludeEdit->text().isEmpty());
        QVERIFY(w.GitIgnoreBox->isChecked());
        QVERIFY(!w.HiddenBox->isChecked() && !w.VcsBox->isChecked() && !w.SizeLimitBox->isChecked());
        QVERIFY(!w.SizeLimitSpin->isEnabled());
        QTest::mouseClick(w.SizeLimitBox, Qt::LeftButton);
        QVERIFY(w.SizeLimitSpin->isEnabled());
        const QStringList labels = LabelTexts(w);
        for (const char* text : {"Include:", "Exclude:"})
            QVERIFY2(labels.contains(QString::fromLatin1(text)), text);
        QCOMPARE(w.GitIgnoreBox->text(), QStringLiteral("Leave out files Git ignores"));
        QCOMPARE(w.HiddenBox->text(), QStringLiteral("Include hidden files and folders"));
        QCOMPARE(w.VcsBox->text(), QStringLiteral("Include version-control folders"));
    }

    // The dialog's fields reach the scan: an excluded folder is not even listed, and the
    // summary names what each rule left out.
    void theFieldsReachTheScanAndTheSummaryTellsWhatWasLeftOut()
    {
        ScanDialog d;
        TForm4& w = *d.form;
        d.tree.addFolder(kRoot, {TreeFileSystem::file("a.htm"), TreeFileSystem::file("b.js"),
                                 TreeFileSystem::file(".hidden.htm"), TreeFileSystem::folder("node_modules"),
                                 TreeFileSystem::folder(".git"), TreeFileSystem::folder("src"),
                                 TreeFileSystem::folder(".hg"), TreeFileSystem::folder(".svn")});
        d.tree.addFolder(InRoot("node_modules"), {TreeFileSystem::file("dep.htm")});
        d.tree.addFolder(InRoot(".hg"), {TreeFileSystem::file("store.htm")});
        d.tree.addFolder(InRoot(".svn"), {TreeFileSystem::file("entries.htm")});
        d.tree.addFolder(InRoot(".git"), {TreeFileSystem::file("HEAD")});
        d.tree.addFolder(InRoot("src"), {TreeFileSystem::file("c.htm"), TreeFileSystem::file("c.min.htm")});
        w.IncludeEdit->setText(QStringLiteral("*.htm"));
        w.ExcludeEdit->setText(QStringLiteral("node_modules/;*.min.htm"));
        d.load(kRoot);
        QCOMPARE(d.paths(), (std::vector<std::string>{InRoot("a.htm"), InRoot("src") + kNativeSeparator + "c.htm"}));
        QCOMPARE(d.tree.listed, (std::vector<std::string>{kRoot, InRoot("src")}));
        QCOMPARE(w.LeftOutLabel->text(),
                 QStringLiteral("Last load: 2 added; left out: 3 version-control folders, 1 hidden file, "
                                "1 file and 1 folder excluded by pattern"));

        // Hidden files and version-control folders when asked for.
        d.list.clear();
        w.show();
        w.HiddenBox->setChecked(true);
        w.VcsBox->setChecked(true);
        w.IncludeEdit->clear();
        d.load(kRoot);
        const std::string separator(1, kNativeSeparator);
        QCOMPARE(d.paths(), (std::vector<std::string>{InRoot("a.htm"), InRoot("b.js"), InRoot(".hidden.htm"),
                                                      InRoot(".git") + separator + "HEAD",
                                                      InRoot("src") + separator + "c.htm",
                                                      InRoot(".hg") + separator + "store.htm",
                                                      InRoot(".svn") + separator + "entries.htm"}));
    }

    void theExclusionsAreRememberedFromLoadToTheNextDialog()
    {
        ScanDialog d;
        TForm4& w = *d.form;
        d.tree.addFolder(kRoot, {TreeFileSystem::file("a.htm")});
        w.IncludeEdit->setText(QStringLiteral("*.htm;*.php"));
        w.ExcludeEdit->setText(QStringLiteral("dist/"));
        w.GitIgnoreBox->setChecked(false);
        w.HiddenBox->setChecked(true);
        w.VcsBox->setChecked(true);
        w.SizeLimitBox->setChecked(true);
        w.SizeLimitSpin->setValue(25);
        d.load(kRoot);
        QCOMPARE(d.settings.values[kScanMaxSizeSetting], std::string("25"));

        TForm4 again(FolderScanServices{d.list, d.tree, d.settings, d.dialogs, d.folders, d.events, {}});
        QCOMPARE(again.IncludeEdit->text(), QStringLiteral("*.htm;*.php"));
        QCOMPARE(again.ExcludeEdit->text(), QStringLiteral("dist/"));
        QVERIFY(!again.GitIgnoreBox->isChecked());
        QVERIFY(again.HiddenBox->isChecked() && again.VcsBox->isChecked());
        QVERIFY(again.SizeLimitBox->isChecked() && again.SizeLimitSpin->isEnabled());
        QCOMPARE(again.SizeLimitSpin->value(), 25);

        // A limit turned off is remembered as none; a value that is no number is no limit.
        d.settings.values[kScanMaxSizeSetting] = "";
        QVERIFY(!TForm4(FolderScanServices{d.list, d.tree, d.settings, d.dialogs, d.folders, d.events, {}})
                     .SizeLimitBox->isChecked());
        d.settings.values[kScanMaxSizeSetting] = "ten";
        QVERIFY(!TForm4(FolderScanServices{d.list, d.tree, d.settings, d.dialogs, d.folders, d.events, {}})
                     .SizeLimitBox->isChecked());
    }

    void showingFillsTheFolderFromLastFindfolder()
    {
        ScanDialog d;
        TForm4& w = *d.form;
        QCOMPARE(w.Edit1->text(), QString());

        // Read at every showing, whether or not the folder still exists.
        d.settings.values[kLastFindFolderSetting] = "/gone/folder";
        // The setting is read when the dialog is shown, so it takes a hide and a show to pick up
        // the new value.
        w.hide();
        w.show();
        QCOMPARE(w.Edit1->text(), QStringLiteral("/gone/folder"));

        // Without the value the box keeps what it holds.
        d.settings.values.clear();
        w.Edit1->setText(QStringLiteral("typed"));
        w.hide();
        w.show();
        QCOMPARE(w.Edit1->text(), QStringLiteral("typed"));
    }

    void browseReplacesTheFolderUnlessCancelled()
    {
        ScanDialog d;
        TForm4& w = *d.form;
        w.Edit1->setText(QStringLiteral("before"));
        // The fake picker still has an empty answer here, which stands for a cancelled choice.
        QTest::mouseClick(w.SpeedButton6, Qt::LeftButton);
        QCOMPARE(w.Edit1->text(), QStringLiteral("before"));
        d.folders.answer = "/chosen/folder";
        QTest::mouseClick(w.SpeedButton6, Qt::LeftButton);
        QCOMPARE(w.Edit1->text(), QStringLiteral("/chosen/folder"));
    }

    void theExtensionPanelShowsForOtherFilesOnly()
    {
        ScanDialog d;
        TForm4& w = *d.form;
        // The box starts at 0 and no two neighbours in this list are equal, so each step is a real
        // change of index. Entry 4 is reached from 0 and from 3, and left again both times.
        for (int index : {4, 0, 1, 2, 3, 4, 3})
        {
            w.ComboBox1->setCurrentIndex(index);
            QCOMPARE(w.Panel2->isVisible(), index == kTypeFilterOther);
        }
    }

    void loadRefusesWithoutScanning()
    {
        struct Case {
            const char* name;
            std::string folder;
            int typeFilter;
            QString extensions;
            std::string message;
            QString extensionsAfter;
        };
        // The third case is wrong in both ways, with a missing folder and no extension, and
        // expects the folder message, which fixes the order of the checks. The last case shows
        // that text made only of spaces, dots and stars cleans down to nothing.
        const std::vector<Case> cases = {
            {"empty folder box", "", kTypeFilterAll, "", kNoScanFolderMessage, ""},
            {"missing folder", "/quenbrook-test-tree/missing", kTypeFilterAll, "", kNoScanFolderMessage, ""},
            {"folder checked first", "/quenbrook-test-tree/missing", kTypeFilterOther, "", kNoScanFolderMessage, ""},
            {"no extension", kRoot, kTypeFilterOther, "", kNoExtensionMessage, ""},
            {"only spaces, dots and stars", kRoot, kTypeFilterOther, " . * *.* ", kNoExtensionMessage, ""},
        };
        for (const Case& c : cases) {
            // A fresh dialog for each case, so that exactly one message and an untouched list and
            // settings belong to this case alone.
            ScanDialog d;
            d.tree.addFolder(kRoot, {TreeFileSystem::file("a.htm")});
            d.load(c.folder, c.typeFilter, c.extensions);
            QVERIFY2(d.dialogs.shown.size() == 1, c.name);
            QCOMPARE(d.dialogs.shown[0].kind, std::string("message"));
            QCOMPARE(d.dialogs.shown[0].title, std::string("Information"));
            QCOMPARE(d.dialogs.shown[0].text, c.message);
            QVERIFY2(d.form->isVisible(), c.name);
            QVERIFY2(d.list.empty() && d.listCalls.empty(), c.name);
            // A refused folder must not be remembered: the setting is written only once the checks
            // have passed.
            QVERIFY2(d.settings.values.empty(), c.name);
            if (c.message == kNoExtensionMessage) {
                QCOMPARE(d.form->Edit2->text(), c.extensionsAfter);
                // focusWidget() names the child that last took focus inside the window, so this
                // holds even when the window is not the active one.
                QVERIFY2(d.form->focusWidget() == d.form->Edit2, c.name);
            }
        }
    }

    void whatTheScanCouldNotUseStandsInTheListUnchecked()
    {
        // A folder that cannot be read and a name that is no file: rows that say why,
        // which no run tries; the files around them are rows as always.
        const std::string sub = InRoot("sub"), pipe = InRoot("pipe.htm");
        const ScanProbe probe = [&](const std::string& path, ProbedAs) -> std::optional<ScanProblem> {
            if (path == sub)
                return ScanProblem{sub, ScanProblemKind::FolderUnreadable, "Permission denied"};
            if (path == pipe)
                return ScanProblem{pipe, ScanProblemKind::NotARegularFile, {}};
            return std::nullopt;
        };
        ScanDialog d(std::chrono::milliseconds(0), probe);
        FolderEntry pipeEntry = TreeFileSystem::file("pipe.htm");
        pipeEntry.isOther = true;
        d.tree.addFolder(kRoot, {TreeFileSystem::file("a.htm"), pipeEntry, TreeFileSystem::folder("sub")});
        d.tree.addFolder(sub, {});
        d.load(kRoot, kTypeFilterHtml);

        QCOMPARE(d.paths(), (std::vector<std::string>{InRoot("a.htm"), pipe, sub}));
        const FileEntry& file = d.list.row(0);
        QVERIFY(file.Checked && file.Status == RowStatus::New);
        const FileEntry& notAFile = d.list.row(1);
        QVERIFY(!notAFile.Checked);
        QCOMPARE(notAFile.Status, RowStatus::Failed);
        QCOMPARE(notAFile.Reason, std::string("not a regular file"));
        const FileEntry& unreadable = d.list.row(2);
        QVERIFY(!unreadable.Checked);
        QCOMPARE(unreadable.Reason, std::string("the folder could not be read: Permission denied"));
    }

    void loadCleansTheExtensionsWritesTheFolderAndCloses()
    {
        ScanDialog d;
        d.tree.addFolder(kRoot, {TreeFileSystem::file("a.cpp"), TreeFileSystem::file("b.PL"),
                                 TreeFileSystem::file("c.php"), TreeFileSystem::file("d.cpp.txt"),
                                 TreeFileSystem::file("tar.gz")});
        const std::string typed = kRoot + kNativeSeparator;
        d.load(typed, kTypeFilterOther, QStringLiteral(" cpp, *.PL; php "));

        QCOMPARE(d.form->Edit2->text(), QStringLiteral(".cpp,.PL,.php"));
        QVERIFY(d.dialogs.shown.empty());
        QCOMPARE(d.settings.values[kLastFindFolderSetting], typed);
        QCOMPARE(d.paths(), (std::vector<std::string>{InRoot("a.cpp"), InRoot("b.PL"), InRoot("c.php")}));
        QCOMPARE(d.listCalls, (std::vector<std::string>{"suspend@0", "resume+first"}));
        QVERIFY(!d.form->isVisible());
        QCOMPARE(d.form->result(), int(QDialog::Accepted));
        QCOMPARE(d.form->ProgressBar1->value(), 0);
        QVERIFY(d.form->FolderPanel->text().isEmpty() && d.form->CountPanel->text().isEmpty());

        // Cleaning a cleaned list keeps it; the dialog is reused with its settings.
        d.form->show();
        QTest::mouseClick(d.form->Button1, Qt::LeftButton);
        QCOMPARE(d.form->Edit2->text(), QStringLiteral(".cpp,.PL,.php"));
        QCOMPARE(d.list.size(), std::size_t(3));
    }

    void aScanThatFindsNothingLeavesAnEmptyListUnscrolled()
    {
        ScanDialog d;
        d.tree.addFolder(kRoot, {TreeFileSystem::file("README")});
        d.load(kRoot, kTypeFilterHtml);
        QVERIFY(d.list.empty());
        // Plain "resume" because there is no first row to scroll to. The folder is remembered all
        // the same, since the scan itself was carried out.
        QCOMPARE(d.listCalls, (std::vector<std::string>{"suspend@0", "resume"}));
        QCOMPARE(d.settings.values[kLastFindFolderSetting], kRoot);
        QVERIFY(!d.form->isVisible());
    }

    void theProgressWrapsFrom500To1AndThePanelsFollowTheScan()
    {
        ScanDialog d;
        d.tree.addFolder(kRoot, Files("f", 501, ".htm"));
        std::vector<Snapshot> seen;
        // The hook refers to local variables of the test, so they have to outlive load(), which is
        // the call that runs it.
        d.events.onCall = [&](int) {
            seen.push_back({d.form->ProgressBar1->value(), d.form->FolderPanel->text(), d.form->CountPanel->text()});
        };
        d.load(kRoot, kTypeFilterHtml);

        // Events are handled before each entry, so call k shows the k-1 files added before it.
        QCOMPARE(seen.size(), std::size_t(501));
        QCOMPARE(seen[0].position, 0);
        QCOMPARE(seen[0].folder, QString::fromStdString(kRoot));
        // Before the first file the count panel is empty and does not show "0".
        QCOMPARE(seen[0].count, QString());
        QCOMPARE(seen[1].position, 1);
        QCOMPARE(seen[1].count, QStringLiteral("1"));
        QCOMPARE(seen[500].position, 500);
        QCOMPARE(seen[500].count, QStringLiteral("500"));
        QCOMPARE(d.list.size(), std::size_t(501));

        // The 501st file wraps the position to 1; seen from the next entry.
        ScanDialog again;
        // One file more than the wrap needs: the position after file 501 can only be seen while
        // events are handled before entry 502, as the bar is back at 0 once the scan ends.
        again.tree.addFolder(kRoot, Files("f", 502, ".htm"));
        int positionAtLastEntry = -1;
        QString countAtLastEntry;
        again.events.onCall = [&](int call) {
            if (call == 502) {
                positionAtLastEntry = again.form->ProgressBar1->value();
                countAtLastEntry = again.form->CountPanel->text();
            }
        };
        again.load(kRoot, kTypeFilterHtml);
        QCOMPARE(positionAtLastEntry, 1);
        QCOMPARE(countAtLastEntry, QStringLiteral("501"));
        QCOMPARE(again.form->ProgressBar1->value(), 0);
    }

    void theFolderPanelShowsTheFolderWhoseScanStartedLast()
    {
        ScanDialog d;
        const std::string sub = InRoot("sub");
        d.tree.addFolder(kRoot, {TreeFileSystem::file("a.htm"), TreeFileSystem::folder("sub"),
                                 TreeFileSystem::file("b.htm")});
        d.tree.addFolder(sub, {TreeFileSystem::file("c.htm")});
        QStringList folders;
        d.events.onCall = [&](int) { folders << d.form->FolderPanel->text(); };
        const std::string typed = kRoot + kNativeSeparator;
        d.load(typed, kTypeFilterHtml);

        const QString top = QString::fromStdString(typed);
        const QString inner = QString::fromStdString(sub);
        QCOMPARE(folders, (QStringList{top, top, inner, inner}));
        QCOMPARE(d.paths(), (std::vector<std::string>{InRoot("a.htm"), sub + kNativeSeparator + "c.htm",
                                                      InRoot("b.htm")}));

        // Without subfolders only the folder's own files count.
        ScanDialog flat;
        flat.tree = d.tree;
        flat.form->CheckBox1->setChecked(false);
        flat.load(kRoot, kTypeFilterHtml);
        QCOMPARE(flat.paths(), (std::vector<std::string>{InRoot("a.htm"), InRoot("b.htm")}));
    }

    void cancelDuringAScanStopsItAndKeepsTheRowsFound()
    {
        ScanDialog d;
        d.tree.addFolder(kRoot, Files("f", 10, ".htm"));
        int positionAfterCancel = -1;
        d.events.onCall = [&](int call) {
            // Call 4 comes before the fourth entry, when f0 to f2 are already in the list. Cancel
            // resets the bar at once, but the dialog stays open until the scan has returned.
            if (call == 4) {
                QTest::mouseClick(d.form->Button2, Qt::LeftButton);
                positionAfterCancel = d.form->ProgressBar1->value();
                QVERIFY(d.form->isVisible());
            }
        };
        d.load(kRoot, kTypeFilterHtml);
        QCOMPARE(positionAfterCancel, 0);
        QCOMPARE(d.events.calls, 4);
        QCOMPARE(d.list.size(), std::size_t(3));
        // Rows found before the cancel are kept, so the view resumes at its first row just as
        // after a full scan.
        QCOMPARE(d.listCalls, (std::vector<std::string>{"suspend@0", "resume+first"}));
        QVERIFY(!d.form->isVisible());
        QCOMPARE(d.form->ProgressBar1->value(), 0);
        QVERIFY(d.form->FolderPanel->text().isEmpty() && d.form->CountPanel->text().isEmpty());
    }

    void cancelStopsEvenBeforeTheFirstFileIsAdded()
    {
        ScanDialog d;
        // Five text files come first, so at call 2 nothing has been added and the bar is still at
        // 0. Cancel must work then too, and cannot depend on progress having been made.
        std::vector<FolderEntry> entries = Files("skip", 5, ".txt");
        for (const FolderEntry& match : Files("f", 5, ".htm"))
            entries.push_back(match);
        d.tree.addFolder(kRoot, entries);
        d.events.onCall = [&](int call) {
            if (call == 2)
                QTest::mouseClick(d.form->Button2, Qt::LeftButton);
        };
        d.load(kRoot, kTypeFilterHtml);
        QCOMPARE(d.events.calls, 2);
        QVERIFY(d.list.empty());
        QVERIFY(!d.form->isVisible());
    }

    void cancelStopsAtEveryDepth()
    {
        ScanDialog d;
        d.tree.addFolder(kRoot, {TreeFileSystem::folder("sub"), TreeFileSystem::file("late.htm")});
        d.tree.addFolder(InRoot("sub"), Files("f", 5, ".htm"));
        d.events.onCall = [&](int call) {
            if (call == 3)
                QTest::mouseClick(d.form->Button2, Qt::LeftButton);
        };
        d.load(kRoot, kTypeFilterHtml);
        // Back in the top folder, events are handled once more before its next entry is refused.
        QCOMPARE(d.paths(), std::vector<std::string>{InRoot("sub") + kNativeSeparator + "f0.htm"});
        QCOMPARE(d.events.calls, 4);
    }

    void theCloseBoxAndLoadWaitForTheScanToEnd()
    {
        ScanDialog d;
        d.tree.addFolder(kRoot, Files("f", 6, ".htm"));
        bool visibleAfterClose = false;
        // Before the first file is added: the progress position is still 0.
        d.events.onCall = [&](int call) {
            if (call == 1) {
                // Closing, Escape and a second Load are all ignored during a scan: the dialog
                // stays visible and all six files still arrive.
                d.form->close();
                QTest::keyClick(d.form.get(), Qt::Key_Escape);
                QTest::mouseClick(d.form->Button1, Qt::LeftButton);
                visibleAfterClose = d.form->isVisible();
            }
        };
        d.load(kRoot, kTypeFilterHtml);
        QVERIFY(visibleAfterClose);
        QCOMPARE(d.list.size(), std::size_t(6));
        QCOMPARE(d.events.calls, 6);
        // One suspension and one resumption, so the click on Load did not start a second scan
        // inside the first.
        QCOMPARE(d.listCalls.size(), std::size_t(2));
        QVERIFY(!d.form->isVisible());
    }

    void cancelOrTheCloseBoxWhenIdleJustClose()
    {
        ScanDialog d;
        QTest::mouseClick(d.form->Button2, Qt::LeftButton);
        QVERIFY(!d.form->isVisible());
        // A cancel when idle ends as Rejected, whereas a scan that has run ends as Accepted.
        QCOMPARE(d.form->result(), int(QDialog::Rejected));
        d.form->show();
        QVERIFY(d.form->close());
        QVERIFY(!d.form->isVisible());
        QVERIFY(d.listCalls.empty() && d.settings.values.empty());
    }

    void eventsAreHandledOncePerSliceNotPerEntry()
    {
        // A slice longer than any scan: the events of the first entry only.
        ScanDialog slow(std::chrono::hours(1));
        slow.tree.addFolder(kRoot, Files("f", 100000, ".htm"));
        slow.load(kRoot, kTypeFilterHtml);
        QCOMPARE(slow.list.size(), std::size_t(100000));
        // The first entry handles events whatever the slice; the next round would be due an hour
        // later.
        QCOMPARE(slow.events.calls, 1);

        // A short slice still reaches a Cancel long before the end of a big folder.
        ScanDialog quick(std::chrono::milliseconds(2));
        // The folder has to be big enough for its scan to outlast the 2 ms slice, or the second
        // call, which clicks Cancel, would never come.
        quick.tree.addFolder(kRoot, Files("f", 100000, ".htm"));
        quick.events.onCall = [&](int call) {
            if (call == 2)
                QTest::mouseClick(quick.form->Button2, Qt::LeftButton);
        };
        quick.load(kRoot, kTypeFilterHtml);
        QCOMPARE(quick.events.calls, 2);
        QVERIFY(quick.list.size() < 100000);
        QVERIFY(!quick.form->isVisible());
    }
};

static RegisterUiTest<FolderScanDialogTest> registerFolderScanDialogTest;

#include "form4_test.moc"
