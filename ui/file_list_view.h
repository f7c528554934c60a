#pragma once

#include "filelist/row_status.h"

#include <QColor>
#include <QPalette>

#include <QStringList>
#include <QTableView>

// The file list as a list, not a spreadsheet: whole rows are selected and focused
// (no cell frame), Home and End go to the first and last row, Left and Right never
// scroll sideways. The path column takes the room the Status column leaves and
// elides in the middle, so the file name stays visible; the Status column fits its
// longest text and stays in view at any row count. Files and folders dropped from a
// file manager are announced as local paths.
class FileListView final : public QTableView {
    Q_OBJECT
public:
    explicit FileListView(QWidget* parent = nullptr);

    // The texts the Status column must show whole; its width never falls below theirs.
    void setStatusTexts(const QStringList& texts);
    // The Status column's width as the user left it (at least the fitted width).
    int statusColumnWidth() const { return statusWidth_; }
    void setStatusColumnWidth(int width);
    int fittedStatusWidth() const;

signals:
    void pathsDropped(const QStringList& paths);
    void deleteKeyPressed();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void fitColumns();
    void pathColumnResized(int newWidth);

    QStringList statusTexts_;
    int statusWidth_ = 0;
    bool fitting_ = false;
};

// Red for a failed row, amber for a skipped one: dark on a light page and light on a
// dark one, so that either keeps a contrast of at least 4.5:1 against the page.
QColor AttentionColour(RowStatus status, const QPalette& palette);
