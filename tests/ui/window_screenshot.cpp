// Saves a picture of the main window, as the desktop would show it, to the given PNG path.
#include "platform/file_system.h"
#include "platform/qt/qt_file_icons.h"
#include "tests/ui/window_fakes.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QPixmap>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_screenshot out.png [page [inner page [swapped]]]\n");
        return 2;
    }
    LocalFileSystem files;
    FakeDialogs dialogs;
    FakeShell shell;
    FakeSettingsStore settings;
    QtFileIcons icons;
    FakeFolderPicker folders;
    FakeEventPump events;
    TForm1 form(WindowServices{files, dialogs, shell, settings, icons, folders, events,
                               [] { return std::string("14/12/2026"); },
                               [&icons](int index) { return icons.icon(index); }});
    for (const char* path : {"/srv/site/index.html", "/srv/site/about.html", "/srv/site/notes.txt"})
        form.AddFile(path);
    if (argc > 2)
        form.PageControl1->setCurrentIndex(std::atoi(argv[2]));
    if (argc > 3)
        form.PageControl2->setCurrentIndex(std::atoi(argv[3]));
    // "swapped" shows the groups that the window shows in place of the start ones.
    if (argc > 4 && std::string(argv[4]) == "swapped") {
        for (QWidget* shown : {form.Panel11, form.Panel9, form.Panel1, form.Panel8})
            shown->hide();
        for (QWidget* hidden : {form.Panel3, form.Panel10, form.Panel5, static_cast<QWidget*>(form.Edit10),
                                static_cast<QWidget*>(form.CheckBox6), static_cast<QWidget*>(form.CheckBox7)})
            hidden->show();
    }
    form.show();
    QTest::qWait(300);
    if (!form.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    std::printf("%dx%d\n", form.width(), form.height());
    return 0;
}
