/*
 * Decides whether a folder scan can start and hands back the settings to use, with a refusal when
 * it cannot. The extension list is cleaned and judged only under the "Other Files" filter; other
 * filters pass their settings through unchanged.
 */
#include "filelist/scan_setup.h"

#include "filelist/extension_list.h"

std::string_view ScanRefusalText(ScanRefusal refusal)
{
    switch (refusal) {
    case ScanRefusal::NoValidFolder: return "You have not specified a valid folder, click Folder button to choose";
    case ScanRefusal::NoExtension: return kNoExtensionMessage;
    }
    return {};
}

ScanSetup PrepareFolderScan(const FileSystem& files, const std::string& folder, FolderScanSettings settings)
{
    if (!files.folderExists(folder))
        return {std::move(settings), ScanRefusal::NoValidFolder};
    if (settings.TypeFilter != kTypeFilterOther)
        return {std::move(settings), std::nullopt};
    const CleanedExtensionList cleaned = CleanExtensionList(settings.ExtensionList);
    // Stored before the verdict, so a refused scan also carries the cleaned text.
    settings.ExtensionList = cleaned.text;
    return {std::move(settings), cleaned.accepted() ? std::nullopt : std::optional(ScanRefusal::NoExtension)};
}
