#include "ui/form_widgets.h"

#include "core/edit_task.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <limits>

namespace form {

namespace {

constexpr int kSpeedButtonWidth = 46;
constexpr int kSpeedButtonHeight = 44;

}  // namespace

QIcon ThemeIcon(const char* themeName, QStyle::StandardPixmap fallback)
{
    // The fallback is fetched from the application's style on each call, even if the theme has the
    // icon, so a QApplication must already exist.
    return QIcon::fromTheme(QString::fromLatin1(themeName), QApplication::style()->standardIcon(fallback));
}

// Choosing is what the open dialog does; opening shows the folder itself in the file manager.
QIcon ChooseFolderIcon() { return ThemeIcon("document-open", QStyle::SP_DialogOpenButton); }

QIcon OpenFolderIcon() { return ThemeIcon("system-file-manager", QStyle::SP_DirIcon); }

QToolButton* SpeedButton(const char* name, const char* caption, const char* hint, const QIcon& icon)
{
    auto* button = Named(new QToolButton, name);
    button->setText(QString::fromLatin1(caption));
    button->setToolTip(QString::fromLatin1(hint));
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // A minimum rather than a fixed size: short captions give buttons of equal width, and a long
    // one can still widen its button.
    button->setMinimumSize(kSpeedButtonWidth, kSpeedButtonHeight);
    return button;
}

// There is no caption, so the tooltip is the only text that tells the user what the button does.
QToolButton* SmallButton(const char* name, const char* hint, const QIcon& icon)
{
    auto* button = Named(new QToolButton, name);
    button->setToolTip(QString::fromLatin1(hint));
    button->setIcon(icon);
    button->setAutoRaise(true);
    return button;
}

QLabel* Label(const char* text)
{
    return new QLabel(QString::fromLatin1(text));
}

QLabel* LabelFor(const char* text, QWidget* control)
{
    QLabel* label = Label(text);
    label->setBuddy(control);
    return label;
}

QLineEdit* Edit(const char* name)
{
    auto* box = Named(new QLineEdit, name);
    // Qt cuts a box at 32767 characters by default; a pasted setting must reach the edit whole.
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

QCheckBox* CheckBox(const char* name, const char* caption, bool checked, const char* hint)
{
    auto* box = Named(new QCheckBox(QString::fromLatin1(caption)), name);
    // The state is set before a caller can connect to the box, so building it runs no handler.
    box->setChecked(checked);
    if (hint != nullptr)
        box->setToolTip(QString::fromLatin1(hint));
    return box;
}

QRadioButton* RadioButton(const char* name, const char* caption, QButtonGroup* group, bool checked)
{
    auto* button = Named(new QRadioButton(QString::fromLatin1(caption)), name);
    // The button joins the group before it is checked, so in an exclusive group a later button
    // built as checked unchecks an earlier one.
    group->addButton(button);
    button->setChecked(checked);
    return button;
}

QComboBox* ComboBox(const char* name, std::initializer_list<const char*> items)
{
    auto* box = Named(new QComboBox, name);
    for (const char* item : items)
        box->addItem(QString::fromLatin1(item));
    box->setCurrentIndex(0);
    return box;
}

QSpinBox* Spinner(const char* name, const char* editName, QLineEdit*& edit)
{
    auto* spinner = Named(new QSpinBox, name);
    spinner->setRange(kMinNumber, kMaxNumber);
    spinner->setValue(kMinNumber);
    // Text that is no valid number when editing ends gives way to the last valid value, not to the
    // nearest bound.
    spinner->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // The spinner creates this line edit itself and owns it, so the pointer handed out is good
    // only as long as the spinner lives.
    edit = Named(spinner->findChild<QLineEdit*>(), editName);
    return spinner;
}

QPlainTextEdit* TextBox(const char* name)
{
    auto* box = Named(new QPlainTextEdit, name);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control instead of typing a tab character.
    box->setTabChangesFocus(true);
    return box;
}

QWidget* Panel(const char* name, QLayout* layout)
{
    auto* panel = Named(new QWidget, name);
    // Without margins of its own the panel's content lines up with the controls around it.
    layout->setContentsMargins(0, 0, 0, 0);
    panel->setLayout(layout);
    return panel;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, bool stretchAtEnd)
{
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    // The stretch takes the spare width, so the controls stay together at the start of the row.
    if (stretchAtEnd)
        row->addStretch(1);
    return row;
}

QLabel* Hint(const char* text)
{
    QLabel* label = Label(text);
    label->setObjectName(QStringLiteral("Hint"));
    QPalette muted = label->palette();
    muted.setColor(QPalette::WindowText, HintColour(muted));
    label->setPalette(muted);
    return label;
}

// Tries mixes from 45% towards the page down in steps of 5% and returns the first, and so
// faintest, that passes. Black on white passes at once: grey 0.45 has a luminance of about 0.171,
// and 1.05 / 0.221 is about 4.76. If no mix passes, the unmixed text colour is returned.
QColor HintColour(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::WindowText);
    const QColor page = palette.color(QPalette::Window);
    constexpr double kLeastContrast = 4.6;  // a little above 4.5, so that rounding never drops below it
    // 0 gives the text colour and 1 the page colour, channel by channel.
    const auto mix = [&](double towardsPage) {
        return QColor::fromRgbF(float(text.redF() + (page.redF() - text.redF()) * towardsPage),
                                float(text.greenF() + (page.greenF() - text.greenF()) * towardsPage),
                                float(text.blueF() + (page.blueF() - text.blueF()) * towardsPage));
    };
    for (double towardsPage = 0.45; towardsPage > 0.0; towardsPage -= 0.05)
        if (const QColor muted = mix(towardsPage); ContrastRatio(muted, page) >= kLeastContrast)
            return muted;
    return text;
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        // Undoes the sRGB curve of a channel from 0 to 1; luminance has to be summed from linear
        // light.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QWidget* Indented(QLayout* layout)
{
    auto* holder = new QWidget;
    // The order is left, top, right, bottom, so only the left side is indented.
    layout->setContentsMargins(20, 0, 0, 0);
    holder->setLayout(layout);
    return holder;
}

void ShowRunCaption(QToolButton* button, const char* caption)
{
    button->setText(QLatin1Char('&') + QString::fromLatin1(caption));
}

}  // namespace form
