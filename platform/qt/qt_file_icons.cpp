#include "platform/qt/qt_file_icons.h"

#include <QFileInfo>

namespace {

QString KeyOf(const QIcon& icon)
{
    return icon.name().isEmpty() ? QString::number(icon.cacheKey()) : icon.name();
}

}  // namespace

// The list starts with generic icons, so that the indexes 0 (none) and 2 (which the
// list uses for a file without an icon of its own) draw a plain file.
QtFileIcons::QtFileIcons()
{
    const QIcon file = provider_.icon(QAbstractFileIconProvider::File);
    icons_ = {file, provider_.icon(QAbstractFileIconProvider::Folder), file};
}

int QtFileIcons::iconIndex(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists())
        return 0;
    const QIcon icon = provider_.icon(info);
    if (icon.isNull())
        return 0;
    const QString key = KeyOf(icon);
    if (const auto found = indexByKey_.constFind(key); found != indexByKey_.constEnd())
        return *found;
    icons_.push_back(icon);
    const int index = static_cast<int>(icons_.size()) - 1;
    indexByKey_.insert(key, index);
    return index;
}

QIcon QtFileIcons::icon(int index) const
{
    if (index < 0 || index >= icons_.size())
        return icons_.front();
    return icons_[index];
}
