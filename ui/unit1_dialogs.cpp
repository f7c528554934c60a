#include "ui/Unit1.h"

#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/help_pages.h"
#include "ui/log_command.h"

#include <QKeySequence>
#include <QShortcut>
#include <QToolButton>

void TForm1::createDialogs()
{
    Form2 = new TForm2(services_.shell, ProductPageAddress, this);
    FolderScanServices scan{fileList_, services_.files, services_.settings, services_.dialogs,
                                          services_.folders, services_.events,
                                          ScanListView{[this] { suspendListRepaint(); },
                                                       [this](bool showFirstRow) { resumeListRepaint(showFirstRow); }}};
    scan.ownFiles = [this] { return runJob_.previewFiles(); };
    Form4 = new TForm4(std::move(scan), this);
    Form3 = new TForm3(this);
}

void TForm1::connectDialogCommands()
{
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(SpeedButton13, &QToolButton::clicked, this, [this] { SpeedButton13Click(); });
    connect(SpeedButton8, &QToolButton::clicked, this, [this] { SpeedButton8Click(); });
    connect(SpeedButton9, &QToolButton::clicked, this, [this] { SpeedButton9Click(); });
    connect(SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });
    // The main window's own help key; the dialogs are windows of their own and keep F1 to themselves.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    help->setObjectName(QStringLiteral("HelpKey"));
    connect(help, &QShortcut::activated, this, [this] { SpeedButton13Click(); });
}

void TForm1::SpeedButton6Click()
{
    if (RunInProgress())
        return;
    showFilesPageQuietly();
    Form4->exec();
    ShowFileCount();
}

void TForm1::SpeedButton13Click() { services_.shell.open(HelpPageAddress()); }

void TForm1::SpeedButton8Click()
{
    if (RunInProgress())
        Form2->ShowWithoutBlocking();
    else
        Form2->ShowModal();
}

void TForm1::SpeedButton9Click() { OpenLogFile(AppDataFolder, services_.files, services_.shell, services_.dialogs); }

void TForm1::SpeedButton10Click() { Form3->exec(); }
