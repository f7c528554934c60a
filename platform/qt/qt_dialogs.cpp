#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace {

QMessageBox::Icon ToQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Owned by no window and modal to the whole application, like the system box.
QMessageBox::StandardButton Ask(const std::string& title, const std::string& text, MessageIcon icon,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(ToQt(icon), QString::fromStdString(title), QString::fromStdString(text), buttons);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void QtDialogs::showMessage(const std::string& title, const std::string& text, MessageIcon icon)
{
    Ask(title, text, icon, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::inform(const std::string& text)
{
    QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Information"),
                             QString::fromStdString(text));
}

bool QtDialogs::askYesNo(const std::string& title, const std::string& text, MessageIcon icon, bool defaultNo)
{
    return Ask(title, text, icon, QMessageBox::Yes | QMessageBox::No,
               defaultNo ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
}

bool QtDialogs::askOkCancel(const std::string& title, const std::string& text, MessageIcon icon)
{
    return Ask(title, text, icon, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

std::vector<std::string> QtDialogs::chooseFilesToOpen(const std::string& startFolder, const std::string& filter)
{
    const QStringList chosen =
        QFileDialog::getOpenFileNames(QApplication::activeWindow(), QString(), QString::fromStdString(startFolder),
                                      QString::fromStdString(QtFileDialogFilter(filter)));
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(chosen.size()));
    for (const QString& path : chosen)
        paths.push_back(QDir::toNativeSeparators(path).toStdString());
    return paths;
}

std::string QtFileDialogFilter(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        if (const qsizetype paren = name.indexOf(u'('); paren > 0)
            name.truncate(paren);
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        entries << name.trimmed() + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return entries.join(QStringLiteral(";;")).toStdString();
}

std::string QtDialogs::chooseFileToSave(const std::string& startPath, const std::string& filter)
{
    const QString chosen =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), QString::fromStdString(startPath),
                                     QString::fromStdString(QtFileDialogFilter(filter)));
    return chosen.isEmpty() ? std::string() : QDir::toNativeSeparators(chosen).toStdString();
}

bool QtDialogs::askYesNoOnce(const std::string& title, const std::string& text, MessageIcon icon, bool& dontAskAgain)
{
    QMessageBox box(ToQt(icon), QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::No);
    auto* dontAsk = new QCheckBox(QStringLiteral("&Don't ask again"));
    box.setCheckBox(dontAsk);
    const bool yes = box.exec() == QMessageBox::Yes;
    dontAskAgain = dontAsk->isChecked();
    return yes;
}
