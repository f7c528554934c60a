/*
 * Builds the row of match options that the edit pages share, keeps its boxes in the settings and
 * turns them into MatchOptions. buildMatchOptions fills one MatchOptionBoxes per page;
 * restoreMatchOptions uses all four sets, so each page has to be built before it. After that each
 * toggle is saved at once, and MatchOptionsOfTask reads the set belonging to the current kind of
 * task.
 */
#include "ui/Unit1.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

// Backslashes are doubled for C++, so \\d in this literal reaches the user as \d.
const char* const kRegexSyntax =
    "Regular expressions (Perl-compatible), matched within one line:\n"
    ".  any character        \\d digit   \\w letter, digit or _   \\s space   \\b word edge\n"
    "[abc] one of   [^abc] none of   a|b either   ^ line start   $ line end\n"
    "*  0 or more   +  1 or more   ?  0 or 1   {2,5} 2 to 5   *? as few as possible\n"
    "( ) a group   (?<name> ) a named group   (?: ) a group without a number\n"
    "\\  makes the next character literal: \\. \\( \\[ \\\\\n\n"
    "In the new text:\n"
    "$1 ... $99 a group   ${name} a named group   $0 the whole match   $$ a dollar sign\n"
    "\\U upper case   \\L lower case   \\u \\l the next letter   \\E ends \\U or \\L\n\n"
    "Content delimiters and the From/To texts are always plain text.";

QString SettingName(const char* page, const char* option)
{
    // Page "Word" with option "MatchCase" gives "MatchWordMatchCase". The same name serves as
    // object name and as settings key, so changing a part of it orphans the saved choices.
    return QString("Match") + page + option;
}

// Checked state from the settings; the box's own state when nothing was saved.
void Restore(SettingsStore& settings, QCheckBox* box, const char* page, const char* option)
{
    // Only "0" unchecks the box; any other saved value, even an empty one, checks it.
    if (const auto saved = settings.readString(SettingName(page, option).toStdString()))
        box->setChecked(*saved != "0");
}

void Remember(QObject* owner, SettingsStore& settings, QCheckBox* box, const char* page, const char* option)
{
    const std::string name = SettingName(page, option).toStdString();
    // The name is captured by value because it is a local, while the settings are held by
    // reference and must outlive the connection. Passing owner as context ends the connection when
    // the owner is destroyed.
    QObject::connect(box, &QCheckBox::toggled, owner,
                     [&settings, name](bool checked) { settings.writeString(name, checked ? "1" : "0"); });
}

MatchOptions OptionsOf(const TForm1::MatchOptionBoxes& boxes)
{
    // EveryOccurrence keeps its default here, since the shared row has no box for it;
    // MatchOptionsOfTask fills it in for the Text page.
    MatchOptions options;
    options.RegularExpression = boxes.RegularExpression->isChecked();
    options.MatchCase = boxes.MatchCase->isChecked();
    options.WholeWord = boxes.WholeWord->isChecked();
    return options;
}

}  // namespace

QWidget* TForm1::buildMatchOptions(MatchOptionBoxes& boxes, const char* page)
{
    auto* row = new QWidget;
    row->setObjectName(QString(page) + "MatchOptions");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    boxes.RegularExpression = new QCheckBox("Regular expression");
    boxes.RegularExpression->setObjectName(SettingName(page, "RegularExpression"));
    boxes.SyntaxButton = new QToolButton;
    boxes.SyntaxButton->setObjectName(SettingName(page, "Syntax"));
    boxes.SyntaxButton->setText("?");
    boxes.SyntaxButton->setToolTip("Regular expression syntax");
    boxes.MatchCase = new QCheckBox("Match case");
    boxes.MatchCase->setObjectName(SettingName(page, "MatchCase"));
    // Case matters by default; a saved "0" overrides this in restoreMatchOptions.
    boxes.MatchCase->setChecked(true);
    boxes.WholeWord = new QCheckBox("Whole word");
    boxes.WholeWord->setObjectName(SettingName(page, "WholeWord"));
    layout->addWidget(boxes.RegularExpression);
    layout->addWidget(boxes.SyntaxButton);
    layout->addSpacing(12);
    layout->addWidget(boxes.MatchCase);
    layout->addWidget(boxes.WholeWord);
    layout->addStretch(1);
    connect(boxes.SyntaxButton, &QToolButton::clicked, this, [this] { ShowRegexSyntax(); });
    return row;
}

void TForm1::restoreMatchOptions()
{
    const std::pair<MatchOptionBoxes*, const char*> pages[] = {
        {&WordMatchOptions, "Word"}, {&LineMatchOptions, "Line"}, {&TextMatchOptions, "Text"},
        {&InsertMatchOptions, "Insert"}};
    SettingsStore& settings = services_.settings;
    for (const auto& [boxes, page] : pages) {
        // Restoring comes before connecting: setChecked emits toggled on a change, and with the
        // order reversed each load would write the value straight back. The method is meant to run
        // once, as a second call would connect every box again.
        Restore(settings, boxes->RegularExpression, page, "RegularExpression");
        Restore(settings, boxes->MatchCase, page, "MatchCase");
        Restore(settings, boxes->WholeWord, page, "WholeWord");
        Remember(this, settings, boxes->RegularExpression, page, "RegularExpression");
        Remember(this, settings, boxes->MatchCase, page, "MatchCase");
        Remember(this, settings, boxes->WholeWord, page, "WholeWord");
    }
    Restore(settings, CheckBoxEveryOccurrence, "Text", "EveryOccurrence");
    Remember(this, settings, CheckBoxEveryOccurrence, "Text", "EveryOccurrence");
}

void TForm1::ShowRegexSyntax() { services_.dialogs.inform(kRegexSyntax); }

MatchOptions TForm1::MatchOptionsOfTask() const
{
    // The leading :: is needed because the form's member TaskKind hides the enum of the same name.
    // For an insert task ReplaceKind is not looked at.
    if (TaskKind == ::TaskKind::Insert)
        return OptionsOf(InsertMatchOptions);
    switch (ReplaceKind) {
    case ::ReplaceKind::Word: return OptionsOf(WordMatchOptions);
    case ::ReplaceKind::Line: return OptionsOf(LineMatchOptions);
    case ::ReplaceKind::Text: {
        MatchOptions options = OptionsOf(TextMatchOptions);
        options.EveryOccurrence = CheckBoxEveryOccurrence->isChecked();
        return options;
    }
    }
    // Reached only if ReplaceKind holds none of the three values; the caller then gets default
    // options.
    return {};
}
