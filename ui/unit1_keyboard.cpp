/*
 * Gives toolbar buttons window-wide keys and shows each key in the button's tool tip. A key press
 * goes through the button's own click, so key and mouse run the same handler. The buttons must
 * exist, with their hints set, before buildShortcuts runs, and a second run would append the keys
 * again.
 */
#include "ui/Unit1.h"

#include <QKeySequence>
#include <QShortcut>
#include <QToolButton>

void GiveShortcut(QWidget* window, QToolButton* button, const QKeySequence& key, const char* name)
{
    auto* shortcut = new QShortcut(key, window);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setObjectName(QString::fromLatin1(name));
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        // click() ignores a disabled button but would still fire a hidden one, so visibility has
        // to be tested here.
        if (button->isEnabled() && button->isVisible())
            button->click();
    });
    button->setToolTip(ToolTipWithKey(button->toolTip(), key));
}

QString ToolTipWithKey(const QString& hint, const QKeySequence& key)
{
    // Trimming matters for hints that end in a space: "Read help " becomes "Read help (F1)".
    return hint.trimmed() + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

void TForm1::buildShortcuts()
{
    GiveShortcut(this, SpeedButton5, QKeySequence(Qt::CTRL | Qt::Key_O), "FilesKey");
    GiveShortcut(this, SpeedButton6, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), "FolderKey");
    GiveShortcut(this, SpeedButton1, QKeySequence(Qt::CTRL | Qt::Key_R), "RunKey");
    GiveShortcut(this, SpeedButton3, QKeySequence(Qt::CTRL | Qt::Key_P), "PreviewKey");
    GiveShortcut(this, SpeedButton11, QKeySequence(Qt::Key_Escape), "StopKey");
    // These two keys have handlers of their own (the list's Delete key, the window's F1).
    SpeedButton14->setToolTip(ToolTipWithKey(SpeedButton14->toolTip(), QKeySequence(Qt::Key_Delete)));
    SpeedButton13->setToolTip(ToolTipWithKey(SpeedButton13->toolTip(), QKeySequence(Qt::Key_F1)));
}
