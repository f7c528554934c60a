/*
 * Tries the system's shell first and, when that reports failure, shows something in a window of
 * the program's own. open() sorts the failed request into a local page, another address, a folder
 * or a file; the other calls already know which kind they have. File and path viewers are created
 * anew for each request, while one help browser is reused as long as it exists.
 */
#include "ui/fallback_shell.h"

#include "platform/qt/qt_shell.h"
#include "ui/file_viewer.h"
#include "ui/help_browser.h"

#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace {

// A larger file would make the viewer slow to fill; its beginning says what it is.
constexpr std::size_t kMostBytesShown = 4 * 1024 * 1024;

const char* const kFileNote = "No program on this system could open this file, so it is shown here, read-only.";
const char* const kUnreadableNote = "No program on this system could open this file, and it could not be read: ";
const char* const kFolderNote = "No file manager on this system could open this folder; copy its path to open it "
                                "elsewhere.";
const char* const kAddressNote = "No web browser on this system could open this address; copy it to open it "
                                 "elsewhere.";

// The suffix is compared in lower case, so a local "Index.HTM" counts as a page. A web address
// does not, whatever its ending.
bool IsLocalPage(const QUrl& address)
{
    const QString suffix = QFileInfo(address.toLocalFile()).suffix().toLower();
    return address.isLocalFile() && (suffix == QStringLiteral("html") || suffix == QStringLiteral("htm"));
}

// Over the middle of the window it belongs to, where the user is looking.
void ShowOver(QWidget* window, const QWidget* owner)
{
    // Only a window not yet on screen is placed, so a help browser the user has moved keeps its
    // position.
    if (owner != nullptr && !window->isVisible())
        window->move(owner->frameGeometry().center() - window->rect().center());
    window->show();
}

}  // namespace

FallbackShell::FallbackShell(Shell& system, FileSystem& files, QWidget* owner)
    : system_(system), files_(files), owner_(owner)
{
}

bool FallbackShell::open(const std::string& path)
{
    if (system_.open(path))
        return true;
    // Addresses are sorted out before the file system is asked, because they are not plain paths.
    if (IsWebOrFileAddress(path)) {
        if (IsLocalPage(QUrl(QString::fromStdString(path))))
            showPage(path);
        else
            showPathOnly(path, kAddressNote);
    } else if (files_.folderExists(path)) {
        showPathOnly(path, kFolderNote);
    } else {
        // A path that is not an existing folder ends here, even if no such file exists; the viewer
        // then gives the reason for the failed read.
        showFile(path);
    }
    return true;
}

bool FallbackShell::showInFolder(const std::string& path)
{
    // The folder is shown, not the file: for "/data/in/a.txt" the user gets "/data/in" to copy.
    if (!system_.showInFolder(path))
        showPathOnly(QFileInfo(QString::fromStdString(path)).absolutePath().toStdString(), kFolderNote);
    return true;
}

bool FallbackShell::openInTextEditor(const std::string& path)
{
    if (!system_.openInTextEditor(path))
        showFile(path);
    return true;
}

bool FallbackShell::openForViewing(const std::string& path)
{
    if (!system_.openForViewing(path))
        showFile(path);
    return true;
}

void FallbackShell::showFile(const std::string& path)
{
    const QString name = QFileInfo(QString::fromStdString(path)).fileName();
    std::string bytes;
    // The read comes before the viewer is built because its result decides the note. After a
    // failure the viewer opens with the reason and no text.
    const IoStatus read = files_.readFile(path, bytes);
    auto* viewer = new FileViewer(name + QStringLiteral(" - Quenbrook"),
                                  read ? QString::fromLatin1(kFileNote)
                                       : QString::fromLatin1(kUnreadableNote) + QString::fromStdString(read.reason),
                                  QString::fromStdString(path), owner_);
    if (read)
        viewer->showText(ViewerText(bytes, kMostBytesShown));
    ShowOver(viewer, owner_);
}

void FallbackShell::showPathOnly(const std::string& path, const char* note)
{
    auto* viewer = new FileViewer(QStringLiteral("Quenbrook"), QString::fromLatin1(note),
                                  QString::fromStdString(path), owner_);
    ShowOver(viewer, owner_);
}

void FallbackShell::showPage(const std::string& address)
{
    // The pointer turns null when the browser is destroyed, and the next page then creates a new
    // one. Links leading outside go straight to the system's shell, not through open(), so a
    // failure there brings up no fallback window and is returned to the browser.
    if (!help_)
        help_ = new HelpBrowser([this](const QUrl& outside) { return system_.open(outside.toString().toStdString()); },
                                owner_);
    ShowOver(help_, owner_);
    help_->showPage(QUrl(QString::fromStdString(address)));
}
