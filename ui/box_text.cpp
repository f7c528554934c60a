/*
 * Replaces Qt's paragraph and line separators with LF, one unit for one, so text positions hold.
 */
#include "ui/box_text.h"

#include <QPlainTextEdit>
#include <QTextDocument>

std::u16string BoxText(const QPlainTextEdit& box)
{
    std::u16string text = box.document()->toRawText().toStdU16String();
    for (char16_t& unit : text)
        if (unit == u'\u2029' || unit == u'\u2028')
            unit = u'\n';
    return text;
}
