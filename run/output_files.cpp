#include "run/output_files.h"

#include "filelist/file_list.h"

#include <algorithm>

namespace {

void EnsureFolder(FileSystem& files, const std::string& folder)
{
    if (!files.folderExists(folder))
        files.createFolder(folder);
}

void AppendSeparator(std::string& folder, SeparatorStyle style)
{
    // An empty setting stays empty, since a lone separator would name the root folder.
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
    // On POSIX systems a final separator makes the lookup follow the link to its folder, so it is
    // dropped to test the link itself.
    if (EndsWithSeparator(folder, style))
        folder.pop_back();
    if (files.isLink(folder))
        return IoStatus::Failed(folder + " is a symbolic link; nothing is written through it");
    return {};
}

// Whether two paths name one file: the same spelling, or the same device and inode.
bool SameFile(const FileSystem& files, const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    const std::optional<FileStamp> first = files.stampOf(a), second = files.stampOf(b);
    // A path without a stamp matches nothing, so a target that does not exist yet is never
    // mistaken for the original.
    return first && second && first->device == second->device && first->inode == second->inode;
}

// A link at a name counts as taken: an output never replaces one the user may have made.
bool Taken(const FileSystem& files, const NameTaken& taken, const std::string& path)
{
    return taken(path) || files.isLink(path) || files.folderExists(path);
}

}  // namespace

std::vector<Refusal> PrepareOutputFolders(FileSystem& files, const SaveSettings& save)
{
    std::vector<Refusal> refusals;
    if (!save.OverwriteOriginal && !FolderExistsOrCreated(files, save.ResultsFolder))
        refusals.push_back(Refusal::InvalidResultsFolder);
    if (save.OverwriteOriginal && save.MakeBackup && !FolderExistsOrCreated(files, save.BackupFolder))
        refusals.push_back(Refusal::InvalidBackupFolder);
    // The comparison is by spelling alone, so both settings need the same final separator to
    // match.
    if (save.MakeBackup && !save.ResultsFolder.empty() && save.ResultsFolder == save.BackupFolder)
        refusals.push_back(Refusal::ResultsSameAsBackup);
    return refusals;
}

void NormaliseFolders(SaveSettings& save, SeparatorStyle style)
{
    AppendSeparator(save.ResultsFolder, style);
    AppendSeparator(save.BackupFolder, style);
}

IoStatus PrepareRunBackupFolder(FileSystem& files, const SaveSettings& save, const std::string& dateStamp,
                                std::string& folder, SeparatorStyle style)
{
    folder = save.BackupFolder + dateStamp;
    if (!save.OverwriteOriginal || !save.MakeBackup) {
        folder += SeparatorOf(style);
        return {};
    }
    // Made, not looked for first: of runs started together, each makes a folder of its own,
    // and one whose folder another run made in between takes the next name.
    for (int n = 2;; ++n) {
        if (files.createFolder(folder))
            break;
        const bool taken = files.folderExists(folder) || files.fileExists(folder) || files.isLink(folder);
        if (!taken || n > kMaxNameAttempts) {
            const std::string failed = folder;
            folder += SeparatorOf(style);
            return IoStatus::Failed(taken ? "no free name for the run's backup folder " + failed
                                          : "cannot make the run's backup folder " + failed);
        }
        folder = save.BackupFolder + dateStamp + "(" + std::to_string(n) + ")";
    }
    folder += SeparatorOf(style);
    return {};
}

std::string PrepareRunBackupFolder(FileSystem& files, const SaveSettings& save, const std::string& dateStamp,
                                   SeparatorStyle style)
{
    std::string folder;
    PrepareRunBackupFolder(files, save, dateStamp, folder, style);
    return folder;
}

IoStatus ResultPathFor(FileSystem& files, const SaveSettings& save, const std::string& path, std::string& target,
                       SeparatorStyle style)
{
    return ResultPathFor(files, save, path, [&files](const std::string& p) { return files.fileExists(p); }, target,
                         style);
}

IoStatus ResultPathFor(FileSystem& files, const SaveSettings& save, const std::string& path, const NameTaken& taken,
                       std::string& target, SeparatorStyle style)
{
    // Overwriting needs no free name, so taken is never called and target is simply the original
    // path.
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
        // Each try starts again from name, so counters do not pile up from one pass to the next.
        // The limit is checked only after a name proves taken, so number kMaxNameAttempts is
        // itself still tried.
        for (int n = 2; Taken(files, taken, target); ++n) {
            if (n > kMaxNameAttempts)
                return IoStatus::Failed("no free name for " + folder + name);
            target = folder + ConflictNameWithin(name, n);
        }
    }
    // A results folder that holds the originals must not turn a result into an overwrite.
    if (SameFile(files, target, path))
        return IoStatus::Failed("the result " + target + " would replace the original");
    return {};
}

IoStatus BackupPathFor(FileSystem& files, const std::string& runBackupFolder, const std::string& path,
                       const NameTaken& taken, std::string& backup, SeparatorStyle style)
{
    const std::string folder = runBackupFolder + ParentFolderName(path, style);
    if (IoStatus noLink = NoLinkAt(files, folder, style); !noLink)
        return noLink;
    EnsureFolder(files, folder);
    const std::string original = FileNameOf(path, style);
    std::string name = original;
    for (int n = 2; Taken(files, taken, folder + name); ++n) {
        if (n > kMaxNameAttempts)
            return IoStatus::Failed("no free backup name for " + folder + original);
        name = BackupName(original, n);
    }
    backup = folder + name;
    return {};
}

std::string OutputNameFamily(const SaveSettings& save, std::string_view path, SeparatorStyle style)
{
    const bool byFolder = save.OverwriteOriginal || save.SaveToSubfolders;
    // Without subfolders every result lands in the one results folder, so the parent folder must
    // stay out of the key or clashing rows would be kept apart.
    std::string family = (byFolder ? ParentFolderName(path, style) : std::string()) + NameFamily(FileNameOf(path, style));
    if (style != SeparatorStyle::Windows)
        return family;
    family = FoldCase(std::move(family));
    // In UTF-8, é is C3 A9 and É is C3 89; both become 80 80 and so meet without a case table.
    // Unrelated names may share a family too, which is harmless for a grouping that only has to
    // bring possible clashes together. The cast matters because char may be signed.
    std::replace_if(family.begin(), family.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; },
                    static_cast<char>(0x80));
    return family;
}

std::string BackupFailedReason(const std::string& backup, const std::string& reason)
{
    return "cannot write the backup " + backup + ": " + reason;
}

IoStatus BackupOriginal(FileSystem& files, const std::string& runBackupFolder, const std::string& path,
                        SeparatorStyle style)
{
    const NameTaken exists = [&files](const std::string& p) { return files.fileExists(p); };
    std::string backup;
    // A placing failure is passed on unchanged because its text already holds the path; a copy
    // failure gets the backup's name added.
    if (IoStatus placed = BackupPathFor(files, runBackupFolder, path, exists, backup, style); !placed)
        return placed;
    if (IoStatus copied = files.copyFile(path, backup); !copied)
        return IoStatus::Failed(BackupFailedReason(backup, copied.reason));
    return {};
}

namespace {

bool FolderExistsOrMakeable(const FileSystem& files, std::string folder)
{
    if (files.folderExists(folder))
        return true;
    // All final separators go first, or the last one found would not mark the parent: "/data/out/"
    // becomes "/data/out", cut is 5 and "/data/" is tested. Keeping the separator lets "/out" test
    // "/" instead of an empty path. A bare name has no parent to test and passes only if it
    // exists.
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    const std::size_t cut = folder.find_last_of("/\\");
    return !folder.empty() && cut != std::string::npos && files.folderExists(folder.substr(0, cut + 1));
}

}  // namespace

// The conditions and their order mirror PrepareOutputFolders; change both together, or this answer
// will differ from the run's.
std::vector<Refusal> OutputFolderRefusals(const FileSystem& files, const SaveSettings& save)
{
    std::vector<Refusal> refusals;
    if (!save.OverwriteOriginal && !FolderExistsOrMakeable(files, save.ResultsFolder))
        refusals.push_back(Refusal::InvalidResultsFolder);
    if (save.OverwriteOriginal && save.MakeBackup && !FolderExistsOrMakeable(files, save.BackupFolder))
        refusals.push_back(Refusal::InvalidBackupFolder);
    if (save.MakeBackup && !save.ResultsFolder.empty() && save.ResultsFolder == save.BackupFolder)
        refusals.push_back(Refusal::ResultsSameAsBackup);
    return refusals;
}
