#include "ui/pages/match_option_boxes.h"

#include "platform/dialogs.h"
#include "platform/settings_store.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

// One item a line: the message box uses a proportional font and wraps long lines, so
// columns lined up with spaces would not stay lined up.
const char* const kRegexSyntax =
    "Regular expressions (Perl-compatible), matched within one line:\n"
    "  .   any character\n"
    "  \\d   a digit;  \\w   a letter, digit or _;  \\s   a space\n"
    "  \\b   a word edge;  ^   line start;  $   line end\n"
    "  [abc]   one of;  [^abc]   none of;  a|b   either\n"
    "  *   0 or more;  +   1 or more;  ?   0 or 1\n"
    "  {2,5}   2 to 5;  *?   as few as possible\n"
    "  ( )   a group;  (?<name> )   a named group\n"
    "  (?: )   a group without a number\n"
    "  \\   makes the next character literal:  \\.  \\(  \\[  \\\\\n\n"
    "In the new text:\n"
    "  $1 ... $99   a group;  ${name}   a named group\n"
    "  $0   the whole match;  $$   a dollar sign\n"
    "  \\U   upper case;  \\L   lower case;  \\E   ends \\U or \\L\n"
    "  \\u  \\l   the next letter upper or lower\n\n"
    "Content delimiters and the From/To texts are always plain text.";

QString SettingName(const char* page, const char* option)
{
    return QString("Match") + page + option;
}

QCheckBox* OptionBox(const char* caption, const char* page, const char* option)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(SettingName(page, option));
    return box;
}

}  // namespace

void RememberMatchOption(QCheckBox* box, const char* page, const char* option, SettingsStore& settings)
{
    const std::string name = SettingName(page, option).toStdString();
    // The box's own state stands when nothing was saved.
    if (const auto saved = settings.readString(name))
        box->setChecked(*saved != "0");
    QObject::connect(box, &QCheckBox::toggled, box,
                     [&settings, name](bool checked) { settings.writeString(name, checked ? "1" : "0"); });
}

QWidget* BuildMatchOptions(MatchOptionBoxes& boxes, const char* page, SettingsStore& settings, Dialogs& dialogs)
{
    auto* row = new QWidget;
    row->setObjectName(QString(page) + "MatchOptions");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    boxes.RegularExpression = OptionBox("Regular expression", page, "RegularExpression");
    boxes.SyntaxButton = new QToolButton;
    boxes.SyntaxButton->setObjectName(SettingName(page, "Syntax"));
    boxes.SyntaxButton->setText("?");
    boxes.SyntaxButton->setToolTip("Regular expression syntax");
    boxes.MatchCase = OptionBox("Match case", page, "MatchCase");
    boxes.MatchCase->setChecked(true);
    boxes.WholeWord = OptionBox("Whole word", page, "WholeWord");
    layout->addWidget(boxes.RegularExpression);
    layout->addWidget(boxes.SyntaxButton);
    layout->addSpacing(12);
    layout->addWidget(boxes.MatchCase);
    layout->addWidget(boxes.WholeWord);
    layout->addStretch(1);
    QObject::connect(boxes.SyntaxButton, &QToolButton::clicked, row, [&dialogs] { dialogs.inform(kRegexSyntax); });
    RememberMatchOption(boxes.RegularExpression, page, "RegularExpression", settings);
    RememberMatchOption(boxes.MatchCase, page, "MatchCase", settings);
    RememberMatchOption(boxes.WholeWord, page, "WholeWord", settings);
    return row;
}

void AddPreserveCase(MatchOptionBoxes& boxes, QWidget* row, const char* page, SettingsStore& settings)
{
    boxes.PreserveCase = OptionBox("Preserve case", page, "PreserveCase");
    boxes.PreserveCase->setToolTip("A new text replacing a match in lower case, in capitals or capitalised is "
                                   "written the same way");
    auto* layout = static_cast<QHBoxLayout*>(row->layout());
    layout->insertWidget(layout->indexOf(boxes.MatchCase) + 1, boxes.PreserveCase);
    RememberMatchOption(boxes.PreserveCase, page, "PreserveCase", settings);
}

MatchOptions ReadMatchOptions(const MatchOptionBoxes& boxes)
{
    MatchOptions options;
    options.RegularExpression = boxes.RegularExpression->isChecked();
    options.MatchCase = boxes.MatchCase->isChecked();
    options.WholeWord = boxes.WholeWord->isChecked();
    options.PreserveCase = boxes.PreserveCase != nullptr && boxes.PreserveCase->isChecked();
    return options;
}

void ShowMatchOptions(const MatchOptionBoxes& boxes, const MatchOptions& options)
{
    boxes.RegularExpression->setChecked(options.RegularExpression);
    boxes.MatchCase->setChecked(options.MatchCase);
    boxes.WholeWord->setChecked(options.WholeWord);
    if (boxes.PreserveCase != nullptr)
        boxes.PreserveCase->setChecked(options.PreserveCase);
}
