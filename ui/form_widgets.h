#pragma once

#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QString>
#include <QStyle>

#include <initializer_list>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QWidget;

// Small builders for the controls of a form: each makes one control with its
// object name, caption and design defaults.
namespace form {

template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The icon theme's picture, or Qt's own where the desktop has no theme.
QIcon ThemeIcon(const char* themeName, QStyle::StandardPixmap fallback);
// The pictures of the buttons that choose a folder and that open one in the file manager;
// never the same picture.
QIcon ChooseFolderIcon();
QIcon OpenFolderIcon();
// A flat toolbar button with its picture above its caption and its hint as tooltip.
QToolButton* SpeedButton(const char* name, const char* caption, const char* hint, const QIcon& icon);
QToolButton* SmallButton(const char* name, const char* hint, const QIcon& icon);
QLabel* Label(const char* text);
// A label that names a control: a click on it, or its mnemonic, focuses the control.
QLabel* LabelFor(const char* text, QWidget* control);
// A muted note beside the controls it explains, still readable: its colour keeps a
// contrast of at least 4.5:1 against the page.
QLabel* Hint(const char* text);
// A colour between the palette's text and page colours, as faint as that contrast allows.
QColor HintColour(const QPalette& palette);
// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
QLineEdit* Edit(const char* name);
QCheckBox* CheckBox(const char* name, const char* caption, bool checked, const char* hint = nullptr);
QRadioButton* RadioButton(const char* name, const char* caption, QButtonGroup* group, bool checked = false);
// A drop-down list that cannot be typed into, at its first item.
QComboBox* ComboBox(const char* name, std::initializer_list<const char*> items);
// A 1 to 32000 spinner at 1; its line edit carries editName, so both names find it.
QSpinBox* Spinner(const char* name, const char* editName, QLineEdit*& edit);
// A plain-text box without word wrap.
QPlainTextEdit* TextBox(const char* name);
QWidget* Panel(const char* name, QLayout* layout);
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, bool stretchAtEnd = true);
// The Run button's caption; its first letter is its mnemonic (Alt+R runs, replaces; Alt+I inserts).
void ShowRunCaption(QToolButton* button, const char* caption);
// Indents the controls that belong to a choice under its radio button.
QWidget* Indented(QLayout* layout);

}  // namespace form
