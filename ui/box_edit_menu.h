#pragma once

#include <QMenu>

#include <initializer_list>

class QAction;
class QPlainTextEdit;

// The context menu of the multi-line boxes (PopupMenu2); its items act on the box it
// was last opened on.
class BoxEditMenu final : public QMenu {
public:
    BoxEditMenu(std::initializer_list<QPlainTextEdit*> boxes, QWidget* parent);

    QAction* Undo1 = nullptr;
    QAction* Cut1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* Delete2 = nullptr;
    QAction* SeleteAll1 = nullptr;
    QPlainTextEdit* PopupComponent = nullptr;  // the box the menu was last opened on

    // Enables the items that apply to PopupComponent and the clipboard.
    void PopupMenu2Popup();
    void Undo1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Delete2Click();
    void SeleteAll1Click();
};
