#pragma once

#include <functional>

class QLabel;

// Runs onClick when the left button is released over the label, as a click on
// a button would; the filter lives as long as the label.
void OnLabelClick(QLabel* label, std::function<void()> onClick);
