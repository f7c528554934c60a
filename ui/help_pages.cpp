/*
 * Turns the name of a shipped page into a file address by trying a list of folders in order.
 * HelpFolders sets that order and InstalledPage searches it on the local disk, while PageAddressIn
 * takes both file system and folders as arguments and depends on neither.
 */
#include "ui/help_pages.h"

#include "platform/local_file_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

namespace {

// The order is the order of preference. A program in /opt/q/bin looks in /opt/q/bin/help first
// and, except on Windows, in /opt/q/share/quenbrook/help next.
std::vector<std::string> HelpFolders()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    std::vector<std::string> folders{(programFolder + QStringLiteral("/help")).toStdString()};
#ifndef Q_OS_WIN
    // Where an installed copy keeps its data: <prefix>/share beside <prefix>/bin.
    folders.push_back(QDir::cleanPath(programFolder + QStringLiteral("/../share/quenbrook/help")).toStdString());
#endif
#ifdef QUENBROOK_SOURCE_DIR
    folders.push_back(QUENBROOK_SOURCE_DIR "/docs/help");
#endif
    return folders;
}

std::string InstalledPage(const std::string& page)
{
    const LocalFileSystem files;
    return PageAddressIn(files, HelpFolders(), page);
}

std::string FileAddress(const std::string& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
}

}  // namespace

std::string PageAddressIn(const FileSystem& files, const std::vector<std::string>& folders, const std::string& page)
{
    for (const std::string& folder : folders)
        if (const std::string path = folder + "/" + page; files.fileExists(path))
            return FileAddress(path);
    // front() needs at least one folder, so an empty list gives an empty string.
    return folders.empty() ? std::string() : FileAddress(folders.front() + "/" + page);
}

std::string HelpPageAddress() { return InstalledPage("index.html"); }

std::string ProductPageAddress() { return InstalledPage("product.html"); }
