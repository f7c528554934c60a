/*
 * Shows a note, a path and, on request, a text in a top-level window. The constructor builds it
 * small with the text box hidden, and showText fills the box, reveals it and enlarges the window.
 * ViewerText works apart from the window and turns raw bytes into a string that showText can
 * display.
 */
#include "ui/file_viewer.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

#include <string_view>

FileViewer::FileViewer(const QString& title, const QString& note, const QString& path, QWidget* owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("FileViewer"));
    // Closing deletes the window, so it has to be created with new, and a plain pointer to it must
    // not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);

    Note = new QLabel(note);
    Note->setObjectName(QStringLiteral("ViewerNote"));
    Note->setWordWrap(true);
    PathBox = new QLineEdit(path);
    PathBox->setObjectName(QStringLiteral("ViewerPath"));
    PathBox->setReadOnly(true);
    // A path longer than the box shows its beginning rather than its end.
    PathBox->setCursorPosition(0);
    CopyPathButton = new QPushButton(QStringLiteral("&Copy path"));
    CopyPathButton->setObjectName(QStringLiteral("CopyPathButton"));
    TextBox = new QPlainTextEdit;
    TextBox->setObjectName(QStringLiteral("ViewerText"));
    TextBox->setReadOnly(true);
    TextBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    TextBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    TextBox->hide();
    CloseButton = new QPushButton(QStringLiteral("Close"));
    CloseButton->setObjectName(QStringLiteral("CloseButton"));

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(PathBox, 1);
    pathRow->addWidget(CopyPathButton);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(CloseButton);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Note);
    column->addLayout(pathRow);
    column->addWidget(TextBox, 1);
    column->addLayout(buttonRow);

    connect(CopyPathButton, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(PathBox->text()); });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    resize(560, 160);
}

void FileViewer::showText(const QString& text)
{
    TextBox->setPlainText(text);
    TextBox->show();
    resize(720, 520);
}

// The cut is made in bytes and before decoding, so the work stays bounded for a large file. With
// 10 bytes and a limit of 4, four bytes are decoded and the last line names 10, the full size.
QString ViewerText(const std::string& bytes, std::size_t maxBytes)
{
    const std::string_view shown = std::string_view(bytes).substr(0, maxBytes);
    const QByteArrayView data(shown.data(), static_cast<qsizetype>(shown.size()));
    // Stateless treats the data as complete: a character split by the cut is not held back for a
    // later call.
    QStringDecoder decode(QStringConverter::encodingForData(data).value_or(QStringConverter::Utf8),
                          QStringConverter::Flag::Stateless);
    QString text = decode(data);
    if (bytes.size() > maxBytes)
        text += QStringLiteral("\n[… the rest of the file, %1 bytes in all, is not shown]").arg(bytes.size());
    return text;
}
