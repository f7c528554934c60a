#include "run/output_files.h"

namespace {

void EnsureFolder(FileSystem& files, const std::string& folder)
{
    if (!files.folderExists(folder))
        files.createFolder(folder);
}

void AppendSeparator(std::string& folder, SeparatorStyle style)
{
    if (!folder.empty() && !EndsWithSeparator(folder, style))
        folder += SeparatorOf(style);
}

bool FolderExistsOrCreated(FileSystem& files, const std::string& folder)
{
    return files.folderExists(folder) || files.createFolder(folder);
}

// A link planted inside the results or backup folder could send a write anywhere.
IoStatus NoLinkAt(const FileSystem& files, std::string folder, SeparatorStyle style)
{
    if (EndsWithSeparator(folder, style))
        folder.pop_back();
    if (files.isLink(folder))
        return IoStatus::Failed(folder + " is a symbolic link; nothing is written through it");
    return {};
}

bool NameTaken(const FileSystem& files, const std::string& path)
{
    return files.fileExists(path) || files.isLink(path) || files.folderExists(path);
}

}  // namespace

std::vector<Refusal> PrepareOutputFolders(FileSystem& files, const SaveSettings& save)
{
    std::vector<Refusal> refusals;
    if (!save.OverwriteOriginal && !FolderExistsOrCreated(files, save.ResultsFolder))
        refusals.push_back(Refusal::InvalidResultsFolder);
    if (save.OverwriteOriginal && save.MakeBackup && !FolderExistsOrCreated(files, save.BackupFolder))
        refusals.push_back(Refusal::InvalidBackupFolder);
    if (save.MakeBackup && !save.ResultsFolder.empty() && save.ResultsFolder == save.BackupFolder)
        refusals.push_back(Refusal::ResultsSameAsBackup);
    return refusals;
}

void NormaliseFolders(SaveSettings& save, SeparatorStyle style)
{
    AppendSeparator(save.ResultsFolder, style);
    AppendSeparator(save.BackupFolder, style);
}

std::string PrepareRunBackupFolder(FileSystem& files, const SaveSettings& save, const std::string& dateStamp,
                                   SeparatorStyle style)
{
    std::string folder = save.BackupFolder + dateStamp;
    if (save.OverwriteOriginal && save.MakeBackup) {
        for (int n = 2; n <= kMaxNameAttempts && NameTaken(files, folder); ++n)
            folder = save.BackupFolder + dateStamp + "(" + std::to_string(n) + ")";
        files.createFolder(folder);
    }
    return folder + SeparatorOf(style);
}

IoStatus ResultPathFor(FileSystem& files, const SaveSettings& save, const std::string& path, std::string& target,
                       SeparatorStyle style)
{
    if (save.OverwriteOriginal) {
        files.resetAttributes(path);
        target = path;
        return {};
    }
    std::string folder = save.ResultsFolder;
    if (save.SaveToSubfolders) {
        folder += ParentFolderName(path, style);
        if (IoStatus noLink = NoLinkAt(files, folder, style); !noLink)
            return noLink;
        EnsureFolder(files, folder);
    }
    const std::string name = FileNameOf(path, style);
    target = folder + name;
    if (save.RenameConflict) {
        // A link at a name counts as taken: a result never replaces one the user may have made.
        for (int n = 2; NameTaken(files, target); ++n) {
            if (n > kMaxNameAttempts)
                return IoStatus::Failed("no free name for " + folder + name);
            target = folder + ConflictNameWithin(name, n);
        }
    }
    return {};
}

IoStatus BackupOriginal(FileSystem& files, const std::string& runBackupFolder, const std::string& path,
                        SeparatorStyle style)
{
    const std::string folder = runBackupFolder + ParentFolderName(path, style);
    if (IoStatus noLink = NoLinkAt(files, folder, style); !noLink)
        return noLink;
    EnsureFolder(files, folder);
    const std::string original = FileNameOf(path, style);
    std::string name = original;
    for (int n = 2; NameTaken(files, folder + name); ++n) {
        if (n > kMaxNameAttempts)
            return IoStatus::Failed("no free backup name for " + folder + original);
        name = BackupName(original, n);
    }
    const std::string target = folder + name;
    if (IoStatus copied = files.copyFile(path, target); !copied)
        return IoStatus::Failed("cannot write the backup " + target + ": " + copied.reason);
    return {};
}
