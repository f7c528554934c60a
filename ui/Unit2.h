#pragma once

#include "platform/shell.h"
#include "ui/help_pages.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

inline constexpr const char* kProductName = "Quenbrook";
inline constexpr const char* kVersionText = "Version 2.3";
inline constexpr const char* kContactAddress = "support@quenbrook.example";
inline constexpr const char* kMakerWebSite = "www.tolvarin.example";

// The About box: name, version, contact address and a link to the product page.
class TForm2 final : public QDialog {
    Q_OBJECT
public:
    // productPage gives the address that the link opens.
    explicit TForm2(Shell& shell, std::function<std::string()> productPage = ProductPageAddress,
                    QWidget* parent = nullptr);

    QWidget* Panel1 = nullptr;  // the sky-blue panel
    QLabel* Label1 = nullptr;   // product name
    QLabel* Label2 = nullptr;   // version
    QLabel* Label3 = nullptr;   // contact address
    QLabel* Label4 = nullptr;   // web-site link
    QPushButton* Button1 = nullptr;  // "OK"

    // When idle: blocks until "OK" or the close box.
    void ShowModal();
    // During a run: the run and the main window go on while the box stays open.
    void ShowWithoutBlocking();

    void Label4Click();
    void Button1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();

    Shell& shell_;
    std::function<std::string()> productPage_;
};
