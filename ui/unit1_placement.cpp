#include "ui/Unit1.h"

#include "ui/file_list_view.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>

namespace {

const char* const kGeometrySetting = "WindowGeometry";
const char* const kStatusColumnSetting = "StatusColumnWidth";

}  // namespace

void TForm1::restoreWindowPlacement()
{
    // The toolkit's own record of size, place and maximised state; it moves a window
    // saved on a screen that is gone back onto one that is there.
    bool placed = false;
    if (const auto saved = services_.settings.readString(kGeometrySetting))
        placed = restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*saved)));
    if (!placed) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    if (const auto width = services_.settings.readString(kStatusColumnSetting)) {
        bool isNumber = false;
        const int pixels = QString::fromStdString(*width).toInt(&isNumber);
        if (isNumber && pixels > 0)
            ListView1->setStatusColumnWidth(pixels);
    }
}

void TForm1::saveWindowPlacement()
{
    services_.settings.writeString(kGeometrySetting, saveGeometry().toBase64().toStdString());
    services_.settings.writeString(kStatusColumnSetting, std::to_string(ListView1->statusColumnWidth()));
}
