#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

// The bundled guide in a window of the program's own, for systems where no web
// browser could open it. Links between the guide's pages are followed here; any
// other address is handed to openOutside and, where that fails, shown for copying.
class HelpBrowser final : public QWidget {
    Q_OBJECT
public:
    HelpBrowser(std::function<bool(const QUrl&)> openOutside, QWidget* owner);

    void showPage(const QUrl& page);

    QLabel* Note = nullptr;
    QLineEdit* AddressBox = nullptr;
    QPushButton* CopyAddressButton = nullptr;
    QPushButton* BackButton = nullptr;
    QTextBrowser* Browser = nullptr;
    QPushButton* CloseButton = nullptr;

private:
    void followLink(const QUrl& link);

    std::function<bool(const QUrl&)> openOutside_;
};
