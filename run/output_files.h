#pragma once

#include "core/edit_task.h"
#include "platform/file_system.h"
#include "run/messages.h"
#include "run/paths.h"

#include <string>
#include <vector>

// Where a run writes: results, backups and their folders.

// Makes the results and backup folders a run writes to when missing (one level)
// and answers the folder refusals in the order they are shown. Folders are trimmed.
std::vector<Refusal> PrepareOutputFolders(FileSystem& files, const SaveSettings& save);

// Appends the separator to each non-empty folder box that lacks it.
void NormaliseFolders(SaveSettings& save, SeparatorStyle style = NativeSeparatorStyle());

// The run's dated backup folder (with its final separator), created when the run
// makes backups: stamp, or stamp(2), stamp(3)... when taken.
std::string PrepareRunBackupFolder(FileSystem& files, const SaveSettings& save, const std::string& dateStamp,
                                   SeparatorStyle style = NativeSeparatorStyle());

// The path a changed document is written to (target): the original (made writable), or a
// place in the results folder, with a conflict-free name when asked. Fails when a
// symbolic link stands in the results folder where the subfolder would be, or no free name is left.
IoStatus ResultPathFor(FileSystem& files, const SaveSettings& save, const std::string& path, std::string& target,
                       SeparatorStyle style = NativeSeparatorStyle());

// Copies the unedited original into the run's backup folder under its parent
// folder's name, with accumulated "(n)" inserts on a clash (a plain counter once
// those would pass the name limit). A failure names the backup.
IoStatus BackupOriginal(FileSystem& files, const std::string& runBackupFolder, const std::string& path,
                        SeparatorStyle style = NativeSeparatorStyle());
