/*
 * Shows guide pages in a text browser and keeps the note, address and title in step with it. When
 * the browser reports a new source, a handler fills in the address and title and puts back the
 * normal note. Messages about a missing page or an address that could not be opened are written
 * over that state and last until the next page. Clicked links go through followLink, which
 * separates local pages from outside addresses.
 */
#include "ui/help_browser.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const char* const kGuideNote = "No web browser could be started, so the guide is shown here.";
const char* const kMissingNote = "No web browser could be started, and the guide is missing from this program's "
                                 "folder:";
const char* const kAddressNote = "No program could be started for this address; copy it to open it elsewhere.";

}  // namespace

HelpBrowser::HelpBrowser(std::function<bool(const QUrl&)> openOutside, QWidget* owner)
    : QWidget(owner, Qt::Window), openOutside_(std::move(openOutside))
{
    setObjectName(QStringLiteral("HelpBrowser"));
    setWindowTitle(QStringLiteral("Quenbrook Help"));

    Note = new QLabel(QString::fromLatin1(kGuideNote));
    Note->setObjectName(QStringLiteral("HelpNote"));
    Note->setWordWrap(true);
    BackButton = new QPushButton(QStringLiteral("&Back"));
    BackButton->setObjectName(QStringLiteral("BackButton"));
    // There is no history yet; the browser's backwardAvailable signal switches the button from
    // here on.
    BackButton->setEnabled(false);
    AddressBox = new QLineEdit;
    AddressBox->setObjectName(QStringLiteral("HelpAddress"));
    AddressBox->setReadOnly(true);
    CopyAddressButton = new QPushButton(QStringLiteral("&Copy address"));
    CopyAddressButton->setObjectName(QStringLiteral("CopyAddressButton"));
    Browser = new QTextBrowser;
    Browser->setObjectName(QStringLiteral("HelpText"));
    // The browser still reports a clicked link but does not load it, which leaves the decision to
    // followLink.
    Browser->setOpenLinks(false);
    CloseButton = new QPushButton(QStringLiteral("Close"));
    CloseButton->setObjectName(QStringLiteral("CloseButton"));

    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(BackButton);
    addressRow->addWidget(AddressBox, 1);
    addressRow->addWidget(CopyAddressButton);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(CloseButton);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Note);
    column->addLayout(addressRow);
    column->addWidget(Browser, 1);
    column->addLayout(buttonRow);

    connect(Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { followLink(link); });
    connect(Browser, &QTextBrowser::backwardAvailable, BackButton, &QPushButton::setEnabled);
    connect(Browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& page) {
        // PreferLocalFile shows a local page as a plain path instead of a file address.
        AddressBox->setText(page.toString(QUrl::PreferLocalFile));
        Note->setText(QString::fromLatin1(kGuideNote));
        setWindowTitle(Browser->documentTitle().isEmpty() ? QStringLiteral("Quenbrook Help") : Browser->documentTitle());
    });
    connect(BackButton, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(CopyAddressButton, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(AddressBox->text()); });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    resize(820, 640);
}

void HelpBrowser::showPage(const QUrl& page)
{
    Browser->setSource(page);
    // A page that cannot be loaded leaves the document empty, and that is the test used here. It
    // must come after setSource, whose sourceChanged handler would otherwise replace the
    // missing-page note with the normal one.
    if (Browser->document()->isEmpty()) {
        AddressBox->setText(page.toString(QUrl::PreferLocalFile));
        Note->setText(QString::fromLatin1(kMissingNote));
    }
    // The window may already be open behind others, so showing it is not enough: it is also raised
    // and given the focus.
    show();
    raise();
    activateWindow();
}

void HelpBrowser::followLink(const QUrl& link)
{
    const QUrl target = Browser->source().resolved(link);
    if (target.isLocalFile()) {
        Browser->setSource(target);
        return;
    }
    // True from the callback means that the address was opened, and nothing changes here. An empty
    // callback counts as a failure, so the address is then shown for copying.
    if (openOutside_ && openOutside_(target))
        return;
    // The page stays in view while the box names the outside address, so the copy button picks up
    // that address.
    AddressBox->setText(target.toString());
    Note->setText(QString::fromLatin1(kAddressNote));
}
