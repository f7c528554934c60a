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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followLink(const QUrl& link);
    // Pictures wider than the page are drawn narrower, kept in proportion: the text widget
    // knows no max-width.
    void fitImagesToWidth();

    std::function<bool(const QUrl&)> openOutside_;
};
