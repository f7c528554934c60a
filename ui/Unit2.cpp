/*
 * Builds the About box and answers clicks on its link and button. The constructor creates the
 * widgets before wiring them, since the connection and the event filter need existing objects. A
 * left click on the link label goes through eventFilter to Label4Click, which passes the page
 * address to the shell, while OK accepts the dialog. One object serves both the modal and the
 * non-blocking way of showing.
 */
#include "ui/Unit2.h"

#include "ui/dialog_frame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 269;
constexpr int kClientHeight = 165;
const QColor kSkyBlue(166, 202, 240);

// Returns the same pointer, so that creating, naming and centring a label fit in one expression.
QLabel* Named(QLabel* label, const char* name)
{
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

TForm2::TForm2(Shell& shell, std::function<std::string()> productPage, QWidget* parent)
    : QDialog(parent), shell_(shell), productPage_(std::move(productPage))
{
    buildLayout();
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Label4->installEventFilter(this);
}

void TForm2::buildLayout()
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("About"));
    QFont tahoma = font();
    tahoma.setFamily(QStringLiteral("Tahoma"));
    setFont(tahoma);

    Label1 = Named(new QLabel(QString::fromLatin1(kProductName)), "Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    Label1->setFont(bold);
    Label2 = Named(new QLabel(QString::fromLatin1(kVersionText)), "Label2");
    Label3 = Named(new QLabel(QString::fromLatin1(kContactAddress)), "Label3");
    Label3->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label4 = Named(new QLabel(QString::fromLatin1(kMakerWebSite)), "Label4");
    QFont link = Label4->font();
    link.setUnderline(true);
    Label4->setFont(link);
    QPalette linkColour = Label4->palette();
    linkColour.setColor(QPalette::WindowText, Qt::blue);
    Label4->setPalette(linkColour);
    Label4->setCursor(Qt::PointingHandCursor);

    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette sky = Panel1->palette();
    sky.setColor(QPalette::Window, kSkyBlue);
    Panel1->setPalette(sky);
    auto* panelColumn = new QVBoxLayout(Panel1);
    // The labels are created without a parent; adding them to this layout makes Panel1 their
    // owner.
    for (QLabel* label : {Label1, Label2, Label3, Label4})
        panelColumn->addWidget(label);

    Button1 = new QPushButton(QStringLiteral("OK"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(Button1);
    buttonRow->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->addWidget(Panel1, 1);
    column->addLayout(buttonRow);

    // Comes last because the size depends on the layout's minimum, which needs the fonts and
    // widgets in place.
    FixDialogFrame(*this, QSize(kClientWidth, kClientHeight));
}

void TForm2::ShowModal()
{
    // Open without blocking since a run: shown again, it becomes modal.
    if (isVisible())
        hide();
    exec();
}

void TForm2::ShowWithoutBlocking()
{
    setModal(false);
    show();
    // show() does nothing for a box that is already open, so these two calls bring it to the
    // front.
    raise();
    activateWindow();
}

// The address is asked for at each click, not kept from construction.
void TForm2::Label4Click() { shell_.open(productPage_()); }

void TForm2::Button1Click() { accept(); }

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends the release to the label that was pressed even if the pointer has left it. On a
    // label 100 pixels wide, a release at x = 120 is passed on and opens nothing.
    if (watched == Label4 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
        && Label4->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        Label4Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
