// The pages' boxes filled from settings, the reverse of each page's read().
#include "ui/pages/insert_page.h"
#include "ui/pages/line_page.h"
#include "ui/pages/text_page.h"
#include "ui/pages/word_page.h"

#include "core/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

QString QStringOf(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

void Show(QLineEdit* box, const std::u16string& text)
{
    box->setText(QStringOf(text));
}

void Show(QPlainTextEdit* box, const std::vector<std::u16string>& lines)
{
    box->setPlainText(QStringOf(JoinBoxLines(lines)));
}

template <typename Choice>
void Show(QComboBox* list, Choice choice)
{
    list->setCurrentIndex(static_cast<int>(choice));
}

}  // namespace

void WordPage::load(const WordSettings& word, const MatchOptions& options)
{
    // A radio button checked by the program shows its rows, as a click does.
    switch (word.WordMode) {
    case WordMode::WordsInLine: RadioButton5->setChecked(true); break;
    case WordMode::ContentBetween: RadioButton6->setChecked(true); break;
    case WordMode::LengthInLine: RadioButton9->setChecked(true); break;
    case WordMode::WordModeNone: RadioButton10->setChecked(true); break;
    }
    Show(Edit8, word.OldWord1);
    Show(Edit15, word.NewWord1);
    Show(Edit9, word.OldWord2);
    Show(Edit16, word.NewWord2);
    Show(Edit11, word.BetweenFirst);
    Show(Edit12, word.BetweenSecond);
    Show(Edit23, word.BetweenNewWord);
    CheckBox1->setChecked(word.ReplaceDelimiters);
    Show(ComboBox1, word.LengthDirection);
    UpDown1->setValue(word.LengthBegin);
    UpDown2->setValue(word.LengthCount);
    Show(Edit50, word.LengthNewWord);
    CheckBox5->setChecked(word.ReduceSpaces);
    CheckBox9->setChecked(word.RemoveLeadingControls);
    ShowMatchOptions(WordMatchOptions, options);
}

void LinePage::load(const LineSettings& line, const MatchOptions& options)
{
    switch (line.LineMode) {
    case LineMode::LinesByContent: RadioButton11->setChecked(true); break;
    case LineMode::LinesByPosition: RadioButton12->setChecked(true); break;
    case LineMode::LineModeNone: RadioButton13->setChecked(true); break;
    }
    Show(ComboBox9, line.LineRule);
    Show(Edit3, line.LineTerm1);
    Show(ComboBox3, line.LineJoin);
    Show(Edit4, line.LineTerm2);
    Show(Edit21, line.LineReplacement);
    Show(ComboBox2, line.LineFrom);
    UpDown3->setValue(line.LineBegin);
    UpDown4->setValue(line.LineCount);
    Show(RichEdit5, line.LineNewText);
    CheckBox2->setChecked(line.RemoveEmptyLines);
    CheckBox3->setChecked(line.SqueezeEmptyLines);
    ShowMatchOptions(LineMatchOptions, options);
}

void TextPage::load(const TextSettings& text, const MatchOptions& options)
{
    (text.TextMode == TextMode::ReplaceRangeMode ? RadioButton8 : RadioButton7)->setChecked(true);
    Show(RichEdit2, text.OldText);
    Show(Edit45, text.RangeFrom);
    Show(Edit49, text.RangeTo);
    CheckBox14->setChecked(text.RemoveRangeEnds);
    Show(RichEdit4, text.NewText);
    ShowMatchOptions(TextMatchOptions, options);
    CheckBoxEveryOccurrence->setChecked(options.EveryOccurrence);
}

void InsertPage::load(const InsertSettings& insert, const MatchOptions& options)
{
    (insert.InsertMode == InsertMode::InsertAtPosition ? RadioButton2 : RadioButton1)->setChecked(true);
    Show(Edit43, insert.AnchorWord);
    (insert.InsertBefore ? RadioButton3 : RadioButton4)->setChecked(true);
    Show(ComboBox5, insert.InsertFrom);
    UpDown5->setValue(insert.InsertPosition);
    CheckBox8->setChecked(insert.SkipEmptyLines);
    Show(RichEdit3, insert.InsertText);
    Show(Edit10, insert.InsertLineText);
    ShowMatchOptions(InsertMatchOptions, options);
}
