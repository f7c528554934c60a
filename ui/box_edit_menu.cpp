#include "ui/box_edit_menu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

BoxEditMenu::BoxEditMenu(std::initializer_list<QPlainTextEdit*> boxes, QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("PopupMenu2"));
    const auto item = [this](const char* name, const char* caption, void (BoxEditMenu::*handler)()) {
        QAction* action = addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return action;
    };
    Undo1 = item("Undo1", "Undo", &BoxEditMenu::Undo1Click);
    addSeparator();
    Cut1 = item("Cut1", "Cut", &BoxEditMenu::Cut1Click);
    Copy1 = item("Copy1", "Copy", &BoxEditMenu::Copy1Click);
    Paste1 = item("Paste1", "Paste", &BoxEditMenu::Paste1Click);
    Delete2 = item("Delete2", "Delete", &BoxEditMenu::Delete2Click);
    addSeparator();
    SeleteAll1 = item("SeleteAll1", "Selete All", &BoxEditMenu::SeleteAll1Click);

    for (QPlainTextEdit* box : boxes) {
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& at) {
            PopupComponent = box;
            PopupMenu2Popup();
            popup(box->mapToGlobal(at));
        });
    }
}

void BoxEditMenu::PopupMenu2Popup()
{
    if (PopupComponent == nullptr)
        return;
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    const bool hasSelection = PopupComponent->textCursor().hasSelection();
    Paste1->setEnabled(clipboard != nullptr && clipboard->hasText());
    Undo1->setEnabled(PopupComponent->document()->isUndoAvailable());
    Cut1->setEnabled(hasSelection);
    Copy1->setEnabled(hasSelection);
    Delete2->setEnabled(hasSelection);
    SeleteAll1->setEnabled(!PopupComponent->document()->isEmpty());
}

void BoxEditMenu::Undo1Click()
{
    if (PopupComponent != nullptr)
        PopupComponent->undo();
}

void BoxEditMenu::Cut1Click()
{
    if (PopupComponent != nullptr)
        PopupComponent->cut();
}

void BoxEditMenu::Copy1Click()
{
    if (PopupComponent != nullptr)
        PopupComponent->copy();
}

void BoxEditMenu::Paste1Click()
{
    if (PopupComponent != nullptr)
        PopupComponent->paste();
}

void BoxEditMenu::Delete2Click()
{
    if (PopupComponent == nullptr)
        return;
    QTextCursor cursor = PopupComponent->textCursor();
    cursor.removeSelectedText();
    PopupComponent->setTextCursor(cursor);
}

void BoxEditMenu::SeleteAll1Click()
{
    if (PopupComponent != nullptr)
        PopupComponent->selectAll();
}
