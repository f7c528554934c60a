#include "ui/pages/page_boxes.h"

#include "core/text.h"
#include "ui/box_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

std::u16string TextOf(const QLineEdit* box) { return box->text().toStdU16String(); }

std::vector<std::u16string> LinesOf(const QPlainTextEdit* box) { return SplitBoxText(BoxText(*box)); }

void ShowLineCount(QLabel* label, const QPlainTextEdit* box)
{
    label->setText(QStringLiteral("Total lines: ") + QString::number(LinesOf(box).size()));
}

void OnChecked(QRadioButton* button, QObject* context, std::function<void()> handler)
{
    QObject::connect(button, &QRadioButton::toggled, context, [handler = std::move(handler)](bool checked) {
        if (checked)
            handler();
    });
}
