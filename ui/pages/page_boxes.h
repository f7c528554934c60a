#pragma once

#include <QComboBox>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// How the task pages read their boxes into the task.
std::u16string TextOf(const QLineEdit* box);
std::vector<std::u16string> LinesOf(const QPlainTextEdit* box);

// A choice list's items stand in the order of the choice's values.
template <typename Choice>
Choice ChoiceOf(const QComboBox* list)
{
    return static_cast<Choice>(list->currentIndex());
}

// Runs handler whenever the button becomes checked, by the user or by the program.
void OnChecked(QRadioButton* button, QObject* context, std::function<void()> handler);

// The counter under a multi-line box: "Total lines: n".
void ShowLineCount(QLabel* label, const QPlainTextEdit* box);
