#include "platform/app_data.h"
#include "platform/command_line.h"
#include "platform/local_file_system.h"
#include "platform/native_path.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_file_icons.h"
#include "platform/qt/qt_folder_picker.h"
#include "platform/qt/qt_settings_store.h"
#include "platform/qt/qt_shell.h"
#include "platform/short_date.h"
#include "ui/Unit1.h"
#include "ui/start_paths.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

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

// Empty when the folder the program was started in is gone.
std::string CurrentFolder()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : ProgramPathOf(folder);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The installed desktop entry and icon, so a desktop shows the window under them.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tolvarin.Quenbrook"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("com.tolvarin.Quenbrook")));
    // Qt has taken its own options out of argv: what is left are the paths to open.
    const std::vector<std::string> startPaths = ProgramArguments(argc, argv);
    QtDialogs dialogs;
    try {
        LocalFileSystem files;
        QtShell shell;
        QtSettingsStore settings;
        QtFileIcons icons;
        QtFolderPicker folders;
        QtEventPump events;
        TForm1 Form1(WindowServices{files, dialogs, shell, settings, icons, folders, events, TodayShortDate,
                                    [&icons](int index) { return icons.icon(index); }, UserDataLocation});
        Form1.show();
        // From the event loop, so the scan dialogs open over a window already shown.
        if (!startPaths.empty())
            QTimer::singleShot(0, &Form1, [&Form1, &startPaths] { OpenStartPaths(Form1, startPaths, CurrentFolder()); });
        CloseLaterWhenAsked(Form1);
        return application.exec();
    } catch (const std::exception& error) {
        dialogs.showMessage("Quenbrook", error.what(), MessageIcon::Error);
    } catch (...) {
        dialogs.showMessage("Quenbrook", "", MessageIcon::Error);
    }
    return 1;
}
