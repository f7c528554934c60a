#pragma once

#include <QDialog>

class QPushButton;
class QTabWidget;

// The Option dialog: one empty "General" page; nothing is read or saved.
class TForm3 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;     // "General"
    QPushButton* Button1 = nullptr;   // "OK"
    QPushButton* Button2 = nullptr;   // "Cancel"

    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;
};
