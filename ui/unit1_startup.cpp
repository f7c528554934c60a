#include "ui/Unit1.h"

#include "platform/app_data.h"
#include "ui/pages/save_options.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>

namespace {

constexpr int kStartupDelayMs = 200;

}  // namespace

void TForm1::startStartupTimer()
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kStartupDelayMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

void TForm1::Timer1Timer()
{
    Timer1->stop();
    const std::string dataLocation = services_.dataLocation ? services_.dataLocation() : std::string();
    // Without a data location the folder would land in whatever the current folder is;
    // the backup box then stays empty and a run that backs up asks for a folder.
    AppDataFolder = PrepareAppDataFolder(services_.files, dataLocation);
    if (!AppDataFolder.empty())
        saveOptions->showBackupFolder(BackupsFolderOf(AppDataFolder));
}

// A session that ends may never close the window: its preview files go when the session
// asks the program to save its data, and again as the program quits.
void TForm1::connectSessionEnd()
{
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, this, [this] { runJob_.deletePreviewFiles(); });
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            endDriverJobNow();
            runJob_.deletePreviewFiles();
        });
    }
}

void TForm1::FormCloseQuery(bool& CanClose)
{
    // The clean-up runs on every request, even one refused because a run is going on.
    if (RunInProgress())
        CanClose = false;
    else
        endDriverJobNow();  // a preview in flight: its file goes with the others
    runJob_.deletePreviewFiles();
    saveOptions->rememberResultsFolder();
    saveWindowPlacement();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose)
        event->accept();
    else
        event->ignore();
}
