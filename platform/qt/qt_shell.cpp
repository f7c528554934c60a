#include "platform/qt/qt_shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#ifdef QUENBROOK_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace {

QString ToQt(const std::string& path) { return QString::fromStdString(path); }

QUrl LocalAddress(const std::string& path) { return QUrl::fromLocalFile(QFileInfo(ToQt(path)).absoluteFilePath()); }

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

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
// The desktop file id of the default program for a type, or empty (also without xdg-mime).
QString DefaultProgramFor(const QString& xdgMime, const QString& type)
{
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(3000) || query.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

QString XdgMime() { return QStandardPaths::findExecutable(QStringLiteral("xdg-mime")); }

// Starts the program of a desktop entry on one file; false when it cannot be started
// without a terminal or at all.
bool StartDesktopEntry(const QString& desktopId, const QString& path)
{
    const QString entryFile = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    if (entryFile.isEmpty())
        return false;
    QString execLine;
    bool inTerminal = false;
    QFile raw(entryFile);
    if (!raw.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inMainGroup = false;
    while (!raw.atEnd()) {
        const QString line = QString::fromUtf8(raw.readLine()).trimmed();
        if (line.startsWith(u'['))
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
        else if (inMainGroup && line.startsWith(QStringLiteral("Exec=")))
            execLine = line.mid(5);
        else if (inMainGroup && line.startsWith(QStringLiteral("Terminal=")))
            inTerminal = line.mid(9).trimmed() == QStringLiteral("true");
    }
    if (inTerminal)
        return false;
    QStringList command = DesktopEntryCommand(execLine, path);
    if (command.isEmpty())
        return false;
    const QString program = command.takeFirst();
    return QProcess::startDetached(program, command);
}
#endif

}  // namespace

QtShell::QtShell(ProgramFinder hasProgramFor) : hasProgramFor_(std::move(hasProgramFor)) {}

bool QtShell::openUrl(const QUrl& address)
{
    if (hasProgramFor_ && !hasProgramFor_(address))
        return false;
    return QDesktopServices::openUrl(address);
}

bool QtShell::open(const std::string& path)
{
    if (IsWebOrFileAddress(path))
        return openUrl(QUrl(ToQt(path)));
    return openUrl(QUrl::fromLocalFile(ToQt(path)));
}

bool QtShell::showInFolder(const std::string& path)
{
#ifdef Q_OS_WIN
    return QProcess::startDetached(QStringLiteral("explorer.exe"),
                                   {QStringLiteral("/select,") + QDir::toNativeSeparators(ToQt(path))});
#else
    const QFileInfo file(ToQt(path));
#ifdef QUENBROOK_HAVE_DBUS
    if (ShowItemInFileManager(QUrl::fromLocalFile(file.absoluteFilePath())))
        return true;
#endif
    return openUrl(QUrl::fromLocalFile(file.absolutePath()));
#endif
}

bool QtShell::openInTextEditor(const std::string& path)
{
#ifdef Q_OS_WIN
    return QProcess::startDetached(QStringLiteral("notepad.exe"), {QDir::toNativeSeparators(ToQt(path))});
#elif defined(Q_OS_MACOS)
    return QProcess::startDetached(QStringLiteral("open"), {QStringLiteral("-t"), ToQt(path)});
#else
    const QString xdgMime = XdgMime();
    const QString editor = xdgMime.isEmpty() ? QString() : DefaultProgramFor(xdgMime, QStringLiteral("text/plain"));
    return !editor.isEmpty() && StartDesktopEntry(editor, QFileInfo(ToQt(path)).absoluteFilePath());
#endif
}

bool QtShell::openForViewing(const std::string& path)
{
    // Always a local file: a file named like an address must not be taken for one.
    if (RunsWhenOpened(path))
        return openInTextEditor(path);
    return openUrl(LocalAddress(path));
}

bool QtShell::textEditorIsNotepad() const
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

bool QtShell::DesktopHasProgramFor(const QUrl& address)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    Q_UNUSED(address);
    return true;
#else
    const QString xdgMime = XdgMime();
    if (xdgMime.isEmpty())
        return true;  // nothing to ask: the opener's own answer decides
    QStringList types;
    if (address.isLocalFile()) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(address.toLocalFile());
        types << type.name() << type.allAncestors();
    } else {
        types << QStringLiteral("x-scheme-handler/") + address.scheme();
    }
    for (const QString& type : types)
        if (!DefaultProgramFor(xdgMime, type).isEmpty())
            return true;
    // Where no type has a program, the opener still tries the user's web browser.
    if (!qEnvironmentVariableIsEmpty("BROWSER"))
        return true;
    for (const char* browser : {"x-www-browser", "firefox", "chromium", "chromium-browser", "google-chrome",
                                "epiphany", "konqueror", "falkon"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(browser)).isEmpty())
            return true;
    return false;
#endif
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

QStringList DesktopEntryCommand(const QString& execLine, const QString& path)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    bool tookFile = false;
    for (qsizetype i = 0; i < execLine.size(); ++i) {
        const QChar c = execLine[i];
        if (quoted) {
            const bool escaped = c == u'\\' || (c == u'%' && i + 1 < execLine.size() && execLine[i + 1] == u'%');
            if (escaped && i + 1 < execLine.size())
                word += execLine[++i];
            else if (c == u'"')
                quoted = false;
            else
                word += c;
            continue;
        }
        if (c == u'"') {
            quoted = inWord = true;
        } else if (c == u' ' || c == u'\t') {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else if (c == u'%' && i + 1 < execLine.size()) {
            const QChar code = execLine[++i];
            inWord = true;
            if (code == u'%') {
                word += u'%';
            } else if (code == u'f' || code == u'F') {
                word += path;
                tookFile = true;
            } else if (code == u'u' || code == u'U') {
                word += QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
                tookFile = true;
            } else if (word.isEmpty()) {
                inWord = false;  // a code standing alone is dropped with its place
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    if (words.isEmpty())
        return {};
    if (!tookFile)
        words << path;
    return words;
}
