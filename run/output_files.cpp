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
        for (int n = 2; files.folderExists(folder); ++n)
            folder = save.BackupFolder + dateStamp + "(" + std::to_string(n) + ")";
        files.createFolder(folder);
    }
    return folder + SeparatorOf(style);
}

std::string ResultPathFor(FileSystem& files, const SaveSettings& save, const std::string& path, SeparatorStyle style)
{
    return ResultPathFor(files, save, path, [&files](const std::string& p) { return files.fileExists(p); }, style);
}

std::string ResultPathFor(FileSystem& files, const SaveSettings& save, const std::string& path,
                          const NameTaken& taken, SeparatorStyle style)
{
    if (save.OverwriteOriginal) {
        files.resetAttributes(path);
        return path;
    }
    std::string folder = save.ResultsFolder;
    if (save.SaveToSubfolders) {
        folder += ParentFolderName(path, style);
        EnsureFolder(files, folder);
    }
    const std::string name = FileNameOf(path, style);
    std::string target = folder + name;
    if (save.RenameConflict)
        for (int n = 2; taken(target); ++n)
            target = folder + ConflictName(name, n);
    return target;
}

std::string BackupPathFor(FileSystem& files, const std::string& runBackupFolder, const std::string& path,
                          const NameTaken& taken, SeparatorStyle style)
{
    const std::string folder = runBackupFolder + ParentFolderName(path, style);
    EnsureFolder(files, folder);
    std::string name = FileNameOf(path, style);
    for (int n = 2; taken(folder + name); ++n)
        name = ConflictName(name, n);
    return folder + name;
}

IoStatus BackupOriginal(FileSystem& files, const std::string& runBackupFolder, const std::string& path,
                        SeparatorStyle style)
{
    const NameTaken exists = [&files](const std::string& p) { return files.fileExists(p); };
    return files.copyFile(path, BackupPathFor(files, runBackupFolder, path, exists, style));
}
