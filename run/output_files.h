#pragma once

#include "core/edit_task.h"
#include "platform/file_system.h"
#include "run/messages.h"
#include "platform/paths.h"

#include <functional>
#include <string>
#include <vector>

// Whether a name is already used: by a file, or by a result another row is about to write.
using NameTaken = std::function<bool(const std::string& path)>;

// Where a run writes: results, backups and their folders.

// Makes the results and backup folders a run writes to when missing (one level)
// and answers the folder refusals in the order they are shown. Folders are trimmed.
std::vector<Refusal> PrepareOutputFolders(FileSystem& files, const SaveSettings& save);

// The same refusals without making anything: a missing folder passes when its parent
// exists, as the run would make it.
std::vector<Refusal> OutputFolderRefusals(const FileSystem& files, const SaveSettings& save);

// Appends the separator to each non-empty folder box that lacks it.
void NormaliseFolders(SaveSettings& save, SeparatorStyle style = NativeSeparatorStyle());

// The run's dated backup folder (with its final separator), created when the run
// makes backups: stamp, or stamp(2), stamp(3)... when taken. Each run gets a folder no
// other run shares, even when runs start together; a folder that cannot be made fails.
IoStatus PrepareRunBackupFolder(FileSystem& files, const SaveSettings& save, const std::string& dateStamp,
                                std::string& folder, SeparatorStyle style = NativeSeparatorStyle());
// The same, its failure left to the backups that then fail.
std::string PrepareRunBackupFolder(FileSystem& files, const SaveSettings& save, const std::string& dateStamp,
                                   SeparatorStyle style = NativeSeparatorStyle());

// The path a changed document is written to (target): the original (made writable), or a
// place in the results folder, with a conflict-free name when asked. A symbolic link counts
// as a taken name; a link where the results subfolder would be, or no free name left, fails.
IoStatus ResultPathFor(FileSystem& files, const SaveSettings& save, const std::string& path, std::string& target,
                       SeparatorStyle style = NativeSeparatorStyle());
IoStatus ResultPathFor(FileSystem& files, const SaveSettings& save, const std::string& path, const NameTaken& taken,
                       std::string& target, SeparatorStyle style = NativeSeparatorStyle());

// Where BackupOriginal copies the file (backup): its folder made, the name free of clashes,
// accumulated "(n)" inserts while they fit the name limit and a plain counter after.
IoStatus BackupPathFor(FileSystem& files, const std::string& runBackupFolder, const std::string& path,
                       const NameTaken& taken, std::string& backup, SeparatorStyle style = NativeSeparatorStyle());
// Rows whose outputs may ever take one name have one family: the folder the output goes
// to and the NameFamily of the original's name. Where names are alike whatever their
// case (Windows), letters are folded and every other letter counts as one, so that such
// names meet too. Meaningful when the run names results or backups.
std::string OutputNameFamily(const SaveSettings& save, std::string_view path,
                             SeparatorStyle style = NativeSeparatorStyle());
// A failed backup's reason, naming the backup.
std::string BackupFailedReason(const std::string& backup, const std::string& reason);

// Copies the unedited original into the run's backup folder under its parent
// folder's name (BackupPathFor). A failure names the backup.
IoStatus BackupOriginal(FileSystem& files, const std::string& runBackupFolder, const std::string& path,
                        SeparatorStyle style = NativeSeparatorStyle());
