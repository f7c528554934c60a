#include "ui/Unit1.h"

#include "core/text.h"
#include "ui/box_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

std::u16string Text(const QLineEdit* box) { return box->text().toStdU16String(); }

// The box's text is split into separate lines here, so multi-line settings travel as a list while
// single-line boxes give one string.
std::vector<std::u16string> Lines(const QPlainTextEdit* box) { return SplitBoxText(BoxText(*box)); }

// A choice list's items stand in the order of the choice's values.
template <typename Choice>
Choice ChoiceOf(const QComboBox* list)
{
    // Index 0 becomes the choice with value 0, index 2 the one with value 2. Inserting or
    // reordering items in a list without the same change in its enum would silently select another
    // rule. The list needs a current item, since Qt reports -1 without one.
    return static_cast<Choice>(list->currentIndex());
}

::WordMode WordModeOf(const TForm1& form)
{
    // The first checked button wins, and WordsInLine is the answer when none of these three is
    // checked, so its own button is not consulted.
    if (form.RadioButton6->isChecked())
        return ::WordMode::ContentBetween;
    if (form.RadioButton9->isChecked())
        return ::WordMode::LengthInLine;
    if (form.RadioButton10->isChecked())
        return ::WordMode::WordModeNone;
    return ::WordMode::WordsInLine;
}

::LineMode LineModeOf(const TForm1& form)
{
    // LinesByContent is the fallback in the same way.
    if (form.RadioButton12->isChecked())
        return ::LineMode::LinesByPosition;
    if (form.RadioButton13->isChecked())
        return ::LineMode::LineModeNone;
    return ::LineMode::LinesByContent;
}

}  // namespace

EditTask TForm1::ReadEditTask() const
{
    EditTask task;
    task.TaskKind = TaskKind;
    task.ReplaceKind = ReplaceKind;

    WordSettings& word = task.word;
    word.WordMode = WordModeOf(*this);
    word.OldWord1 = Text(Edit8);
    word.NewWord1 = Text(Edit15);
    word.OldWord2 = Text(Edit9);
    word.NewWord2 = Text(Edit16);
    word.BetweenFirst = Text(Edit11);
    word.BetweenSecond = Text(Edit12);
    word.BetweenNewWord = Text(Edit23);
    word.ReplaceDelimiters = CheckBox1->isChecked();
    word.LengthDirection = ChoiceOf<LengthDirection>(ComboBox1);
    word.LengthBegin = UpDown1->value();
    word.LengthCount = UpDown2->value();
    word.LengthNewWord = Text(Edit50);
    word.ReduceSpaces = CheckBox5->isChecked();
    word.RemoveLeadingControls = CheckBox9->isChecked();

    LineSettings& line = task.line;
    line.LineMode = LineModeOf(*this);
    line.LineRule = ChoiceOf<LineRule>(ComboBox9);
    line.LineTerm1 = Text(Edit3);
    line.LineJoin = ChoiceOf<LineJoin>(ComboBox3);
    line.LineTerm2 = Text(Edit4);
    line.LineReplacement = Text(Edit21);
    line.LineFrom = ChoiceOf<LineFrom>(ComboBox2);
    line.LineBegin = UpDown3->value();
    line.LineCount = UpDown4->value();
    line.LineNewText = Lines(RichEdit5);
    line.RemoveEmptyLines = CheckBox2->isChecked();
    line.SqueezeEmptyLines = CheckBox3->isChecked();

    TextSettings& text = task.text;
    text.TextMode = RadioButton8->isChecked() ? ::TextMode::ReplaceRangeMode : ::TextMode::ReplaceTextMode;
    text.OldText = Lines(RichEdit2);
    text.RangeFrom = Text(Edit45);
    text.RangeTo = Text(Edit49);
    text.RemoveRangeEnds = CheckBox14->isChecked();
    text.NewText = Lines(RichEdit4);

    InsertSettings& insert = task.insert;
    insert.InsertMode = RadioButton2->isChecked() ? ::InsertMode::InsertAtPosition : ::InsertMode::InsertAtWord;
    insert.AnchorWord = Text(Edit43);
    insert.InsertBefore = RadioButton3->isChecked();
    insert.InsertFrom = ChoiceOf<InsertFrom>(ComboBox5);
    insert.InsertPosition = UpDown5->value();
    insert.SkipEmptyLines = CheckBox8->isChecked();
    insert.InsertText = Lines(RichEdit3);
    insert.InsertLineText = Text(Edit10);

    SaveSettings& save = task.save;
    save.OverwriteOriginal = CheckBox11->isChecked();
    save.MakeBackup = CheckBox4->isChecked();
    save.BackupFolder = Edit44->text().toStdString();
    save.ResultsFolder = Edit1->text().toStdString();
    save.Form = CheckBoxKeepFormat->isChecked() ? SaveForm::KeepFormat
                : CheckBox10->isChecked()       ? SaveForm::Unicode
                                                : SaveForm::Plain;
    const int encoding = ComboBoxEncoding->currentIndex();  // Automatic, UTF-8, then the named ones
    save.Encoding = encoding < 2 ? EncodingChoice{encoding == 0 ? EncodingRule::Automatic : EncodingRule::Utf8, {}}
                                 : EncodingChoice{EncodingRule::Named, std::string(kNamedEncodings[encoding - 2])};
    save.SaveToSubfolders = CheckBox6->isChecked();
    save.RenameConflict = CheckBox7->isChecked();
    task.match = MatchOptionsOfTask();
    return task;
}
