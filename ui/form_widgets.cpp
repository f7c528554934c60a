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

#include <limits>

namespace form {

namespace {

constexpr int kSpeedButtonWidth = 46;
constexpr int kSpeedButtonHeight = 44;

}  // namespace

QIcon ThemeIcon(const char* themeName, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(themeName), QApplication::style()->standardIcon(fallback));
}

QToolButton* SpeedButton(const char* name, const char* caption, const char* hint, const QIcon& icon)
{
    auto* button = Named(new QToolButton, name);
    button->setText(QString::fromLatin1(caption));
    button->setToolTip(QString::fromLatin1(hint));
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumSize(kSpeedButtonWidth, kSpeedButtonHeight);
    return button;
}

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
    box->setChecked(checked);
    if (hint != nullptr)
        box->setToolTip(QString::fromLatin1(hint));
    return box;
}

QRadioButton* RadioButton(const char* name, const char* caption, QButtonGroup* group, bool checked)
{
    auto* button = Named(new QRadioButton(QString::fromLatin1(caption)), name);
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
    spinner->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    edit = Named(spinner->findChild<QLineEdit*>(), editName);
    return spinner;
}

QPlainTextEdit* TextBox(const char* name)
{
    auto* box = Named(new QPlainTextEdit, name);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setTabChangesFocus(true);
    return box;
}

QWidget* Panel(const char* name, QLayout* layout)
{
    auto* panel = Named(new QWidget, name);
    layout->setContentsMargins(0, 0, 0, 0);
    panel->setLayout(layout);
    return panel;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, bool stretchAtEnd)
{
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    if (stretchAtEnd)
        row->addStretch(1);
    return row;
}

QLabel* Hint(const char* text)
{
    QLabel* label = Label(text);
    label->setEnabled(false);
    return label;
}

QWidget* Indented(QLayout* layout)
{
    auto* holder = new QWidget;
    layout->setContentsMargins(20, 0, 0, 0);
    holder->setLayout(layout);
    return holder;
}

}  // namespace form
