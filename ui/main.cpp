/*
 * Builds the platform services, hands them to the main window in one WindowServices bundle and
 * runs the Qt event loop, whose result becomes the exit code. An exception that reaches main is
 * shown in a message box instead, and the exit code is then 1.
 */
#include "platform/app_data.h"
#include "platform/local_file_system.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_file_icons.h"
#include "platform/qt/qt_folder_picker.h"
#include "platform/qt/qt_settings_store.h"
#include "platform/qt/qt_shell.h"
#include "platform/short_date.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <exception>

namespace {

// For the start-up smoke test: QUENBROOK_CLOSE_AFTER_MS closes the window through
// its normal close path once the event loop has run that long.
void CloseLaterWhenAsked(QWidget& window)
{
    const char* delay = std::getenv("QUENBROOK_CLOSE_AFTER_MS");
    if (delay == nullptr)
        return;
    // Text that is not a number reads as 0, so the window then closes on an early pass of the
    // loop.
    QTimer::singleShot(std::atoi(delay), &window, &QWidget::close);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Declared outside the try so that both handlers can still show a message after the services
    // are gone.
    QtDialogs dialogs;
    try {
        LocalFileSystem files;
        QtShell shell;
        QtSettingsStore settings;
        QtFileIcons icons;
        QtFolderPicker folders;
        QtEventPump events;
        // Made last and so destroyed first: the services outlive the window that uses them.
        TForm1 Form1(WindowServices{files, dialogs, shell, settings, icons, folders, events, TodayShortDate,
                                    [&icons](int index) { return icons.icon(index); }, UserDataLocation});
        Form1.show();
        CloseLaterWhenAsked(Form1);
        return application.exec();
    } catch (const std::exception& error) {
        dialogs.showMessage("Quenbrook", error.what(), MessageIcon::Error);
    } catch (...) {
        dialogs.showMessage("Quenbrook", "", MessageIcon::Error);
    }
    return 1;
}
