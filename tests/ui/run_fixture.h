#pragma once

#include "tests/ui/form_fixture.h"
#include "tests/ui/held_file_system.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

#include <memory>
#include <string>
#include <vector>

inline QByteArray Lines(const char* line, int count, const char* lineBreak = "\n")
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += QByteArray(line) + lineBreak;
    return text;
}

// How the run writes an edited file back in the plain form.
inline QByteArray SavedLines(const char* line, int count) { return Lines(line, count, "\r\n"); }

// The window's file system, made before the window: the given one or the real one,
// with the files a test holds in flight.
struct HeldFiles {
    explicit HeldFiles(FileSystem* inner)
        : held(inner ? std::make_unique<HeldFileSystem>(*inner) : std::make_unique<HeldFileSystem>())
    {
    }
    std::unique_ptr<HeldFileSystem> held;
};

// Files in the temporary folder, listed, with the "replace Text" task old -> new chosen.
struct RunFixture : HeldFiles, FormFixture {
    explicit RunFixture(int fileCount, int linesPerFile = 3, FileSystem* fileSystem = nullptr)
        : HeldFiles(fileSystem), FormFixture(held.get())
    {
        for (int i = 0; i < fileCount; ++i) {
            paths.push_back(writeFile(QStringLiteral("file%1.txt").arg(i), Lines("an old line", linesPerFile)));
            form->AddFile(paths.back());
        }
        form->saveOptions->Edit44->setText(folder.filePath(QStringLiteral("Backups")));
        form->saveOptions->CheckBoxKeepFormat->setChecked(false);  // these cases check the classic plain form's bytes
        chooseText("old", "new");
    }
    // A failed check must not leave the window's thread waiting for a held file.
    ~RunFixture() { held->release(); }


    // The Status column as the list shows it.
    QString status(int row) const { return form->ListView1->model()->index(row, 1).data().toString(); }
    QString statusBar() const { return form->StatusPanel->text(); }

    // Waits until count held calls wait on the driver's threads, then shows every event raised before them.
    bool waitHeld(int count)
    {
        const bool held = QTest::qWaitFor([&] { return this->held->waiting() >= count; }, 20000);
        QCoreApplication::processEvents();
        return held;
    }

    std::vector<std::string> paths;
};

