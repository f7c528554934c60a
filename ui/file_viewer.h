#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A window of its own for what the system could not open: a note that says so,
// the path with a button that copies it, and for a file its text, read-only.
class FileViewer final : public QWidget {
    Q_OBJECT
public:
    FileViewer(const QString& title, const QString& note, const QString& path, QWidget* owner);

    // Shows the text under the path; without it the window is just the note and the path.
    void showText(const QString& text);

    QLabel* Note = nullptr;
    QLineEdit* PathBox = nullptr;
    QPushButton* CopyPathButton = nullptr;
    QPlainTextEdit* TextBox = nullptr;
    QPushButton* CloseButton = nullptr;
};

// The text of a file's bytes, by its byte-order mark, else as UTF-8; at most
// maxBytes of it, with a last line saying that the rest is not shown.
QString ViewerText(const std::string& bytes, std::size_t maxBytes);
