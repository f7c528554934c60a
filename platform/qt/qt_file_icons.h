#pragma once

#include "platform/file_icons.h"

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QVector>

// The desktop's file icons as one shared list: each distinct icon gets an index
// the first time a file shows it, so rows hold indexes and draw from the list.
class QtFileIcons final : public FileIcons {
public:
    QtFileIcons();

    int iconIndex(const std::string& path) override;
    // The icon at an index; the generic file icon for an index not in the list.
    QIcon icon(int index) const;

private:
    QFileIconProvider provider_;
    QVector<QIcon> icons_;
    QHash<QString, int> indexByKey_;
};
