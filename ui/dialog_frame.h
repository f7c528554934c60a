#pragma once

#include <QSize>

class QDialog;
class QWidget;

// A dialog of fixed size with a close box only: the designed client size, or as
// much more as the platform's font needs so that no text is cut off.
void FixDialogFrame(QDialog& dialog, QSize designedClient);

// Moves a window to the middle of the available area of its screen.
void CentreOnDesktop(QWidget& window);
