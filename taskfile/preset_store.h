#pragma once

#include "core/edit_task.h"
#include "platform/file_system.h"

#include <optional>
#include <string>
#include <vector>

// Where presets are kept inside the program's folder, with a trailing separator; empty when
// that folder is.
std::string PresetsFolderOf(const std::string& appDataFolder);

// What went wrong with a preset, in words for the user; none when it was done.
using PresetProblem = std::optional<std::string>;

// A preset read back: its task, or why it cannot be used.
struct PresetRead {
    std::optional<EditTask> task;
    std::string problem;
};

// What a save, rename or import does to a preset of the name it gives.
enum class ExistingPreset { Refuse, Replace };

// Presets: task files kept under a name, "<name>.json" in one folder, which the command line
// runs as they are with --task. A preset is written whole before any other goes, so a failure
// leaves every preset as it was.
class PresetStore {
public:
    // folder: PresetsFolderOf the program's folder; empty keeps no presets.
    PresetStore(FileSystem& files, std::string folder) : files_(files), folder_(std::move(folder)) {}

    // Why name cannot name a preset (empty, a character no file name may hold, too long …).
    static PresetProblem NameProblem(const std::string& name);
    // The name an imported file takes: its name without the folder and ".json".
    static std::string NameOfFile(const std::string& path);

    // The names of the presets, sorted.
    std::vector<std::string> names() const;
    bool exists(const std::string& name) const;
    std::string pathOf(const std::string& name) const;

    // taskJson: WriteTaskJson of the task kept.
    PresetProblem save(const std::string& name, const std::string& taskJson, ExistingPreset existing);
    // defaultBackupFolder: as the command line reads a task file.
    PresetRead load(const std::string& name, const std::string& defaultBackupFolder) const;
    PresetProblem rename(const std::string& from, const std::string& to, ExistingPreset existing);
    PresetProblem remove(const std::string& name);
    // A task file from elsewhere, kept as it is under name once it reads as a task.
    PresetProblem importFile(const std::string& path, const std::string& name, ExistingPreset existing);
    PresetProblem exportTo(const std::string& name, const std::string& path) const;

private:
    PresetProblem usable(const std::string& name) const;
    PresetProblem write(const std::string& name, const std::string& bytes, ExistingPreset existing);
    PresetProblem readBytes(const std::string& name, std::string& bytes) const;

    FileSystem& files_;
    std::string folder_;
};
