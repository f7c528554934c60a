/*
 * Builds a fixed-size dialog round a tab widget and reports only how it was closed: OK accepts,
 * Cancel rejects. The constructor sets the font, then the widgets and layout, then the size,
 * because each step depends on the ones before. Each fresh opening centres the window on its
 * screen.
 */
#include "ui/Unit3.h"

#include "ui/dialog_frame.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 392;
constexpr int kClientHeight = 402;
constexpr int kDesignPointSize = 10;

QPushButton* Button(const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromLatin1(caption));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Option"));
    // The design's 10-point size in the platform's own family.
    QFont designFont = font();
    designFont.setPointSize(kDesignPointSize);
    setFont(designFont);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("General"));

    Button1 = Button("Button1", "OK");
    Button1->setDefault(true);
    Button2 = Button("Button2", "Cancel");
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(Button1);
    buttonRow->addWidget(Button2);

    auto* column = new QVBoxLayout(this);
    column->addWidget(PageControl1, 1);
    column->addLayout(buttonRow);
    // The minimum size follows from the font and layout, so a large font can push the dialog past
    // 392 by 402.
    FixDialogFrame(*this, QSize(kClientWidth, kClientHeight));

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TForm3::Button1Click() { accept(); }

void TForm3::Button2Click() { reject(); }

void TForm3::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising; the
    // window then stays where the user put it.
    if (!event->spontaneous())
        CentreOnDesktop(*this);
}
