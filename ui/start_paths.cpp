#include "ui/start_paths.h"

#include "platform/native_path.h"
#include "ui/Unit1.h"

#include <filesystem>

std::string StartPathFrom(const std::string& currentFolder, const std::string& path)
{
    // A file manager gives absolute paths; a shell may give "." or "../site", which the
    // list and the scan dialog would otherwise show as typed.
    std::filesystem::path full = (NativePathOf(currentFolder) / NativePathOf(path)).lexically_normal();
    if (!full.has_filename() && full.has_relative_path())
        full = full.parent_path();
    return ProgramPathOf(full);
}

void OpenStartPaths(TForm1& window, const std::vector<std::string>& paths, const std::string& currentFolder)
{
    // One path at a time: a drop of several opens the scan for its first folder only.
    for (const std::string& path : paths)
        if (!path.empty())
            window.ListView1DragDrop({StartPathFrom(currentFolder, path)});
}
