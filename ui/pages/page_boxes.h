#pragma once

#include <QComboBox>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// How the task pages read their boxes into the task.
std::u16string TextOf(const QLineEdit* box);
std::vector<std::u16string> LinesOf(const QPlainTextEdit* box);

// A choice list's items stand in the order of the choice's values.
template <typename Choice>
Choice ChoiceOf(const QComboBox* list)
{
    return static_cast<Choice>(list->currentIndex());
}

// The counter under a multi-line box: "Total lines: n".
void ShowLineCount(QLabel* label, const QPlainTextEdit* box);
