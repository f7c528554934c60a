#include "ui/Unit1.h"

#include "ui/pages/insert_page.h"
#include "ui/pages/line_page.h"
#include "ui/pages/text_page.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

void TForm1::buildEditMenu()
{
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    const auto item = [this](const char* name, const char* caption, void (TForm1::*handler)()) {
        QAction* action = PopupMenu2->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return action;
    };
    Undo1 = item("Undo1", "Undo", &TForm1::Undo1Click);
    PopupMenu2->addSeparator();
    Cut1 = item("Cut1", "Cut", &TForm1::Cut1Click);
    Copy1 = item("Copy1", "Copy", &TForm1::Copy1Click);
    Paste1 = item("Paste1", "Paste", &TForm1::Paste1Click);
    Delete2 = item("Delete2", "Delete", &TForm1::Delete2Click);
    PopupMenu2->addSeparator();
    SeleteAll1 = item("SeleteAll1", "Selete All", &TForm1::SeleteAll1Click);

    for (QPlainTextEdit* box : {textPage->RichEdit2, insertPage->RichEdit3, textPage->RichEdit4, linePage->RichEdit5}) {
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& at) {
            PopupComponent = box;
            PopupMenu2Popup();
            PopupMenu2->popup(box->mapToGlobal(at));
        });
    }
}

void TForm1::PopupMenu2Popup()
{
    if (PopupComponent == nullptr)
        return;
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    const bool hasSelection = PopupComponent->textCursor().hasSelection();
    // Qt can return null for the clipboard's data, so the pointer is tested before hasText().
    Paste1->setEnabled(clipboard != nullptr && clipboard->hasText());
    Undo1->setEnabled(PopupComponent->document()->isUndoAvailable());
    Cut1->setEnabled(hasSelection);
    Copy1->setEnabled(hasSelection);
    Delete2->setEnabled(hasSelection);
    SeleteAll1->setEnabled(!PopupComponent->document()->isEmpty());
}

void TForm1::Undo1Click()
{
    if (PopupComponent != nullptr)
        PopupComponent->undo();
}

void TForm1::Cut1Click()
{
    if (PopupComponent != nullptr)
        PopupComponent->cut();
}

void TForm1::Copy1Click()
{
    if (PopupComponent != nullptr)
        PopupComponent->copy();
}

void TForm1::Paste1Click()
{
    if (PopupComponent != nullptr)
        PopupComponent->paste();
}

void TForm1::Delete2Click()
{
    if (PopupComponent == nullptr)
        return;
    // textCursor() returns a copy: the removal goes through to the document as one undoable edit,
    // and the cursor is then handed back to the box. Without a selection nothing is removed.
    QTextCursor cursor = PopupComponent->textCursor();
    cursor.removeSelectedText();
    PopupComponent->setTextCursor(cursor);
}

void TForm1::SeleteAll1Click()
{
    if (PopupComponent != nullptr)
        PopupComponent->selectAll();
}
