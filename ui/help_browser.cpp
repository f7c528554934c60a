#include "ui/help_browser.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QEvent>
#include <QImage>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

const char* const kGuideNote = "No web browser could be started, so the guide is shown here.";
const char* const kMissingNote = "No web browser could be started, and the guide is missing from this program's "
                                 "folder:";
const char* const kAddressNote = "No program could be started for this address; copy it to open it elsewhere.";
// Where an image's size as the page gives it is kept, so that fitting it again starts from there.
constexpr int kNaturalWidth = QTextFormat::UserProperty;
constexpr int kNaturalHeight = QTextFormat::UserProperty + 1;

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
    BackButton->setEnabled(false);
    AddressBox = new QLineEdit;
    AddressBox->setObjectName(QStringLiteral("HelpAddress"));
    AddressBox->setReadOnly(true);
    CopyAddressButton = new QPushButton(QStringLiteral("&Copy address"));
    CopyAddressButton->setObjectName(QStringLiteral("CopyAddressButton"));
    Browser = new QTextBrowser;
    Browser->setObjectName(QStringLiteral("HelpText"));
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
        AddressBox->setText(page.toString(QUrl::PreferLocalFile));
        Note->setText(QString::fromLatin1(kGuideNote));
        setWindowTitle(Browser->documentTitle().isEmpty() ? QStringLiteral("Quenbrook Help") : Browser->documentTitle());
        fitImagesToWidth();
    });
    Browser->viewport()->installEventFilter(this);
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

bool HelpBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Browser->viewport() && event->type() == QEvent::Resize)
        fitImagesToWidth();
    return QWidget::eventFilter(watched, event);
}

void HelpBrowser::fitImagesToWidth()
{
    QTextDocument* document = Browser->document();
    struct Picture {
        int position, length;
        QTextImageFormat format;
        double indent;  // of its paragraph, taken as much on the right: the page's own padding
    };
    // Found first, then changed: a format change may merge the fragments being walked.
    std::vector<Picture> pictures;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (const QTextImageFormat image = fragment.fragment().charFormat().toImageFormat(); image.isValid())
                pictures.push_back({fragment.fragment().position(), fragment.fragment().length(), image,
                                    document->documentLayout()->blockBoundingRect(block).left() +
                                        block.blockFormat().leftMargin()});
    for (Picture& picture : pictures) {
        const double available = Browser->viewport()->width() - 2 * picture.indent - 4;  // 4: its border
        if (available <= 0)
            continue;
        QTextImageFormat& image = picture.format;
        if (!image.hasProperty(kNaturalWidth)) {
            QSizeF natural(image.width(), image.height());
            if (natural.width() <= 0 || natural.height() <= 0)
                natural = document->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>().size();
            if (natural.width() <= 0 || natural.height() <= 0)
                continue;
            image.setProperty(kNaturalWidth, natural.width());
            image.setProperty(kNaturalHeight, natural.height());
        }
        const double scale = std::min(1.0, available / image.doubleProperty(kNaturalWidth));
        const double width = image.doubleProperty(kNaturalWidth) * scale;
        if (qFuzzyCompare(image.width(), width))
            continue;
        image.setWidth(width);
        image.setHeight(image.doubleProperty(kNaturalHeight) * scale);
        QTextCursor cursor(document);
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(image);
    }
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
