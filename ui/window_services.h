#pragma once

#include "platform/dialogs.h"
#include "platform/event_pump.h"
#include "platform/file_icons.h"
#include "platform/file_system.h"
#include "platform/folder_picker.h"
#include "platform/settings_store.h"
#include "platform/shell.h"

#include <QIcon>

#include <functional>
#include <string>

// Everything outside the process that the main window uses; tests pass fakes.
struct WindowServices {
    FileSystem& files;
    Dialogs& dialogs;
    Shell& shell;
    SettingsStore& settings;
    FileIcons& icons;
    FolderPicker& folders;
    EventPump& events;
    std::function<std::string()> shortDate;
    // Draws an icon index of FileIcons; without it the list shows no icons.
    std::function<QIcon(int)> iconImage;
    // The per-user data location with a trailing separator, under which the
    // program keeps its folder; without it (or when it answers empty) none is made.
    std::function<std::string()> dataLocation = {};
};
