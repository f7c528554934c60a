#include "platform/qt/qt_shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#ifdef QUENBROOK_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace {

QString ToQt(const std::string& path) { return QString::fromStdString(path); }

void OpenLocalPath(const std::string& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(ToQt(path))); }

#if defined(QUENBROOK_HAVE_DBUS) && !defined(Q_OS_WIN)
// Asks the desktop's file manager to show the folder with the file selected.
bool ShowItemInFileManager(const QUrl& file)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    return reply.type() == QDBusMessage::ReplyMessage;
}
#endif

#ifndef Q_OS_WIN
// The desktop file id of the default application for plain text, or empty.
QString DefaultTextEditor()
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    if (!query.waitForFinished(3000) || query.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}
#endif

}  // namespace

void QtShell::open(const std::string& path)
{
    if (IsWebOrFileAddress(path))
        QDesktopServices::openUrl(QUrl(ToQt(path)));
    else
        OpenLocalPath(path);
}

void QtShell::showInFolder(const std::string& path)
{
#ifdef Q_OS_WIN
    QProcess::startDetached(QStringLiteral("explorer.exe"),
                            {QStringLiteral("/select,") + QDir::toNativeSeparators(ToQt(path))});
#else
    const QFileInfo file(ToQt(path));
#ifdef QUENBROOK_HAVE_DBUS
    if (ShowItemInFileManager(QUrl::fromLocalFile(file.absoluteFilePath())))
        return;
#endif
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.absolutePath()));
#endif
}

void QtShell::openInTextEditor(const std::string& path)
{
#ifdef Q_OS_WIN
    QProcess::startDetached(QStringLiteral("notepad.exe"), {QDir::toNativeSeparators(ToQt(path))});
#else
    // A file URL cannot be mistaken for an option, whatever the file is called.
    const QUrl file = QUrl::fromLocalFile(QFileInfo(ToQt(path)).absoluteFilePath());
    const QString editor = DefaultTextEditor();
    const QString gtkLaunch = QStandardPaths::findExecutable(QStringLiteral("gtk-launch"));
    if (!editor.isEmpty() && !gtkLaunch.isEmpty()
        && QProcess::startDetached(gtkLaunch, {editor, file.toString(QUrl::FullyEncoded)}))
        return;
    QDesktopServices::openUrl(file);
#endif
}

void QtShell::openForViewing(const std::string& path)
{
    // Always a local file: a file named like an address must not be taken for one.
    if (RunsWhenOpened(path))
        openInTextEditor(path);
    else
        OpenLocalPath(path);
}

bool IsWebOrFileAddress(const std::string& text)
{
    for (const char* scheme : {"file:///", "http://", "https://"})
        if (text.rfind(scheme, 0) == 0)
            return true;
    return false;
}

bool RunsWhenOpened(const std::string& path)
{
    const QFileInfo file(ToQt(path));
#ifdef Q_OS_WIN
    QStringList runnable = qEnvironmentVariable("PATHEXT", QStringLiteral(".COM;.EXE;.BAT;.CMD;.VBS;.VBE;.JS;.JSE;.WSF;.WSH;.MSC"))
                               .split(u';', Qt::SkipEmptyParts);
    runnable << QStringLiteral(".HTA") << QStringLiteral(".LNK") << QStringLiteral(".URL") << QStringLiteral(".SCR")
             << QStringLiteral(".MSI") << QStringLiteral(".PIF") << QStringLiteral(".REG") << QStringLiteral(".CPL")
             << QStringLiteral(".PS1");
    return runnable.contains(u'.' + file.suffix(), Qt::CaseInsensitive);
#else
    if (file.isFile() && file.isExecutable())
        return true;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension);
    for (const char* runnable : {"application/x-executable", "application/x-sharedlib", "application/x-shellscript",
                                 "application/x-desktop", "application/x-ms-dos-executable", "application/x-msdownload",
                                 "application/vnd.microsoft.portable-executable", "application/x-msdos-program"})
        if (type.inherits(QString::fromLatin1(runnable)))
            return true;
    return false;
#endif
}
