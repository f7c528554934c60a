#include "filelist/scan_setup.h"
#include "tests/fakes/memory_file_system.h"

#include <gtest/gtest.h>

namespace {

TEST(PrepareFolderScan, FolderFirstThenTheCleanedExtensionList)
{
    struct Case {
        const char* name;
        std::string folder;
        int typeFilter;
        std::string extensions;
        std::optional<ScanRefusal> refusal;
        std::string extensionsAfter;
    };
    const Case cases[] = {
        {"missing folder", "/missing", kTypeFilterAll, "", ScanRefusal::NoValidFolder, ""},
        {"missing folder before the list", "/missing", kTypeFilterOther, "", ScanRefusal::NoValidFolder, ""},
        {"no extension left", "/tree", kTypeFilterOther, " . * *.* ", ScanRefusal::NoExtension, ""},
        {"cleaned", "/tree", kTypeFilterOther, "cpp, *.PL; php", std::nullopt, ".cpp,.PL,.php"},
        {"the list is ignored by other filters", "/tree", kTypeFilterHtml, " ; ", std::nullopt, " ; "},
    };
    MemoryFileSystem files;
    files.addFolder("/tree");
    for (const Case& c : cases) {
        FolderScanSettings settings;
        settings.TypeFilter = c.typeFilter;
        settings.ExtensionList = c.extensions;
        const ScanSetup setup = PrepareFolderScan(files, c.folder, settings);
        EXPECT_EQ(setup.refusal, c.refusal) << c.name;
        if (c.refusal != ScanRefusal::NoValidFolder) {
            EXPECT_EQ(setup.settings.ExtensionList, c.extensionsAfter) << c.name;
        }
    }
    EXPECT_EQ(ScanRefusalText(ScanRefusal::NoExtension), "No extension is inputted");
}

}  // namespace
