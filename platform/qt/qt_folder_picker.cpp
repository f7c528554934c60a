#include "platform/qt/qt_folder_picker.h"

#include <QDir>
#include <QFileDialog>

std::string QtFolderPicker::BrowseForFolder(const std::string& title, const std::string& startFolder)
{
    const QString folder = QFileDialog::getExistingDirectory(nullptr, QString::fromStdString(title),
                                                             QString::fromStdString(startFolder),
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return {};
    QString native = QDir::toNativeSeparators(folder);
    // A root keeps its separator; any other folder is given without one.
    while (native.size() > 1 && native.endsWith(QDir::separator()) && !native.endsWith(QStringLiteral(":\\")))
        native.chop(1);
    return native.toStdString();
}
