/*
 * Gives dialogs a fixed frame and centres windows on their screen.
 */
#include "ui/dialog_frame.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

void FixDialogFrame(QDialog& dialog, QSize designedClient)
{
    // Changing the flags hides a visible window, so call this before showing the dialog.
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const QSize needed = dialog.minimumSizeHint();
    // Each side is chosen separately: a 269 by 165 design needing 300 by 150 becomes 300 by 165.
    dialog.setFixedSize(std::max(designedClient.width(), needed.width()),
                        std::max(designedClient.height(), needed.height()));
}

void CentreOnDesktop(QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // The frame includes the title bar, and move() also positions the frame.
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}
