#pragma once

#include "platform/local_file_system.h"
#include "tests/ui/window_fakes.h"
#include "ui/Unit1.h"
#include "ui/file_list_view.h"
#include "ui/pages/insert_page.h"
#include "ui/pages/line_page.h"
#include "ui/pages/save_options.h"
#include "ui/pages/text_page.h"
#include "ui/pages/word_page.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

// A shown main window over fakes, with a temporary folder for its files.
struct FormFixture {
    // withDataFolder: the window's per-user data location is "data/" of the temporary
    // folder (not yet made); without it the window has none and makes no data folder.
    explicit FormFixture(FileSystem* fileSystem = nullptr, bool withDataFolder = false)
    {
        if (withDataFolder)
            dataLocation = folder.filePath(QStringLiteral("data/")).toStdString();
        form = makeForm(fileSystem ? *fileSystem : localFiles);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("the main window was not exposed");
    }

    // Another window over the same fakes, as a restart of the program would make.
    std::unique_ptr<TForm1> makeForm(FileSystem& files)
    {
        return std::make_unique<TForm1>(WindowServices{files, dialogs, shell, settings, icons, folders, events,
                                                       [] { return std::string("14/12/2026"); }, {},
                                                       [this] { return dataLocation; }});
    }

    void clickTab(QTabWidget* tabs, int index)
    {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The "replace Word" page with its first pair of words.
    void chooseWords(const char* oldWord, const char* newWord)
    {
        clickTab(form->PageControl1, 1);
        clickTab(form->PageControl2, 0);
        form->wordPage->RadioButton5->setChecked(true);
        form->wordPage->Edit8->setText(QString::fromLatin1(oldWord));
        form->wordPage->Edit15->setText(QString::fromLatin1(newWord));
    }
    // The "replace Text" page with its old and new texts.
    void chooseText(const char* oldText, const char* newText)
    {
        clickTab(form->PageControl1, 1);
        clickTab(form->PageControl2, 2);
        form->textPage->RichEdit2->setPlainText(QString::fromLatin1(oldText));
        form->textPage->RichEdit4->setPlainText(QString::fromLatin1(newText));
    }
    // Waits until the run or preview the window handed to its driver has ended and been shown.
    bool waitIdle() { return QTest::qWaitFor([this] { return !form->driverBusy(); }, 20000); }

    // Writes a file in the temporary folder and answers its path.
    std::string writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path.toStdString();
    }
    static QByteArray readFile(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    std::string path(const QString& name) const { return folder.filePath(name).toStdString(); }

    QTemporaryDir folder;
    LocalFileSystem localFiles;
    FakeDialogs dialogs;
    FakeShell shell;
    FakeSettingsStore settings;
    FakeFileIcons icons;
    FakeFolderPicker folders;
    FakeEventPump events;
    std::string dataLocation;
    std::unique_ptr<TForm1> form;
};
