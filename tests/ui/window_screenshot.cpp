// Saves a picture of the main window, as the desktop would show it, to the given PNG path.
#include "platform/local_file_system.h"
#include "platform/qt/qt_file_icons.h"
#include "tests/ui/window_fakes.h"
#include "ui/Unit1.h"
#include "ui/Unit4.h"
#include "ui/file_list_view.h"
#include "ui/pages/insert_page.h"
#include "ui/pages/save_options.h"
#include "ui/pages/text_page.h"
#include "ui/review_window.h"

#include <QApplication>
#include <QPixmap>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

// The real files, except that the start-up's data folder is only pretended: the
// picture shows a typical user's backup folder without making it anywhere.
class PictureFileSystem final : public FileSystem {
public:
    bool fileExists(const std::string& path) const override { return real_.fileExists(path); }
    bool folderExists(const std::string& path) const override { return real_.folderExists(path); }
    bool createFolder(const std::string&) override { return true; }
    IoStatus copyFile(const std::string& source, const std::string& target, const StopCheck& stopped = {},
                      const ByteSink& eachPiece = {}) override
    {
        return real_.copyFile(source, target, stopped, eachPiece);
    }
    void resetAttributes(const std::string& path) override { real_.resetAttributes(path); }
    void deleteFile(const std::string& path) override { real_.deleteFile(path); }
    IoStatus readFile(const std::string& path, std::string& bytes) override { return real_.readFile(path, bytes); }
    IoStatus replaceFileWith(const std::string& path, const ContentWriter& writeContent) override
    {
        return real_.replaceFileWith(path, writeContent);
    }
    std::vector<FolderEntry> listFolder(const std::string& folder) override { return real_.listFolder(folder); }

private:
    LocalFileSystem real_;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_screenshot out.png [page [inner page [swapped]] | scan | review]\n");
        return 2;
    }
    PictureFileSystem files;
    FakeDialogs dialogs;
    FakeShell shell;
    FakeSettingsStore settings;
    QtFileIcons icons;
    FakeFolderPicker folders;
    FakeEventPump events;
    TForm1 form(WindowServices{files, dialogs, shell, settings, icons, folders, events,
                               [] { return std::string("14/12/2026"); },
                               [&icons](int index) { return icons.icon(index); },
                               [] { return std::string("/home/user/.local/share/"); }});
    // Enough rows for the scroll bar, with paths long enough to be cut in the middle,
    // and the statuses a run leaves.
    const char* const listFolders[] = {"/home/user/Documents/Web site 2026/public_html/",
                                   "/home/user/Documents/Web site 2026/public_html/articles/december/",
                                   "/home/user/Documents/Web site 2026/notes/"};
    const char* const names[] = {"index.html", "about.html", "contact.html", "gallery.html", "news.html",
                                 "price-list-for-the-coming-season.html", "readme.txt", "changes.txt"};
    for (const char* folder : listFolders)
        for (const char* name : names)
            form.AddFile(std::string(folder) + name);
    for (std::size_t row = 0; row < form.fileList().size(); ++row)
        if (row % 3 != 2)
            form.fileList().setStatus(row, row % 3 == 0 ? RowStatus::Changed : RowStatus::Unchanged);
    form.ListView1->selectRow(1);
    form.ListView1->scrollToTop();
    // "scan" draws the folder scan dialog with its "Other Files" extension box shown.
    if (argc > 2 && std::string(argv[2]) == "scan") {
        form.Form4->ComboBox1->setCurrentIndex(form.Form4->ComboBox1->count() - 1);
        form.Form4->show();
        QTest::qWait(300);
        const bool saved = form.Form4->grab().save(QString::fromLocal8Bit(argv[1]));
        std::printf("%dx%d\n", form.Form4->width(), form.Form4->height());
        return saved ? 0 : 1;
    }
    // "review" draws the review window of a dry run over three pages, side by side.
    if (argc > 2 && std::string(argv[2]) == "review") {
        const auto page = [](const char* title, const char* body) {
            return std::string("<html>\r\n<head>\r\n<title>") + title + "</title>\r\n</head>\r\n<body>\r\n" + body +
                   "\r\n<p>Opening hours: 9 to 5</p>\r\n</body>\r\n</html>\r\n";
        };
        const auto bytes = [](const std::string& text) {
            auto data = std::make_shared<char[]>(text.size());
            std::copy(text.begin(), text.end(), data.get());
            return FileBytes{data, text.size()};
        };
        std::vector<ReviewedFile> changed;
        const char* const titles[] = {"Home", "About us", "Contact"};
        for (int i = 0; i < 3; ++i) {
            const std::string before = page(titles[i], "<p>Call us on 555 0100.</p>");
            const std::string after = page(titles[i], "<p>Call us on 555 0199.</p>");
            changed.push_back({std::string(listFolders[0]) + names[i], bytes(before), after, 1});
        }
        ReviewWindow review(std::move(changed), [](const ReviewApproval&) {});
        review.resize(900, 420);
        review.SideBySideBox->setChecked(true);
        review.show();
        QTest::qWait(300);
        const bool saved = review.grab().save(QString::fromLocal8Bit(argv[1]));
        std::printf("%dx%d\n", review.width(), review.height());
        return saved ? 0 : 1;
    }
    if (argc > 2)
        form.PageControl1->setCurrentIndex(std::atoi(argv[2]));
    if (argc > 3)
        form.PageControl2->setCurrentIndex(std::atoi(argv[3]));
    // "swapped" shows the groups that the window shows in place of the start ones,
    // switched by the window's own handlers.
    if (argc > 4 && std::string(argv[4]) == "swapped") {
        form.saveOptions->CheckBox11->setChecked(false);  // the fake folder picker cancels
        form.textPage->RadioButton8->setChecked(true);
        form.insertPage->RadioButton2->setChecked(true);
    }
    // QUENBROOK_SHOT_SIZE=WxH draws the window at that size, as a maximised one.
    if (const char* size = std::getenv("QUENBROOK_SHOT_SIZE")) {
        int width = 0, height = 0;
        if (std::sscanf(size, "%dx%d", &width, &height) == 2)
            form.resize(width, height);
    }
    form.show();
    QTest::qWait(300);  // past the start-up timer, which fills the backup folder box
    if (!form.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    std::printf("%dx%d\n", form.width(), form.height());
    return 0;
}
