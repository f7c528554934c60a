#include "taskfile/preset_store.h"

#include "platform/printable_text.h"
#include "platform/separator_style.h"
#include "taskfile/task_file_error.h"
#include "taskfile/task_json.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr std::string_view kExtension = ".json";
// Room for the folder in front of it within the system's path limits.
constexpr std::size_t kLongestName = 100;

std::string Quoted(const std::string& name)
{
    return "\"" + EscapeControls(CutForEcho(name)) + "\"";
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Names Windows keeps for its devices, whatever follows a dot.
bool IsDeviceName(const std::string& name)
{
    const std::string stem = Upper(name.substr(0, name.find('.')));
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (stem == device)
            return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}

bool EndsWithExtension(const std::string& name)
{
    return name.size() > kExtension.size() && Upper(name.substr(name.size() - kExtension.size())) == ".JSON";
}

}  // namespace

std::string PresetsFolderOf(const std::string& appDataFolder)
{
    return appDataFolder.empty() ? std::string() : appDataFolder + "Presets" + kNativeSeparator;
}

PresetProblem PresetStore::NameProblem(const std::string& name)
{
    if (name.find_first_not_of(' ') == std::string::npos)
        return "A preset needs a name.";
    if (name.front() == ' ' || name.back() == ' ' || name.back() == '.')
        return "A preset's name cannot begin or end with a space, nor end with a dot.";
    if (name.size() > kLongestName)
        return "A preset's name can have at most " + std::to_string(kLongestName) + " characters.";
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            return "A preset's name cannot hold \\ / : * ? \" < > | or a control character: " + Quoted(name);
    if (name == "." || name == ".." || IsDeviceName(name))
        return "The system keeps the name " + Quoted(name) + " for itself: choose another.";
    return std::nullopt;
}

std::string PresetStore::NameOfFile(const std::string& path)
{
    const std::size_t slash = path.find_last_of(kNativeSeparator == '\\' ? "\\/" : "/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (EndsWithExtension(name))
        name.resize(name.size() - kExtension.size());
    return name;
}

std::vector<std::string> PresetStore::names() const
{
    std::vector<std::string> found;
    if (folder_.empty())
        return found;
    for (const FolderEntry& entry : files_.listFolder(folder_))
        if (!entry.isFolder && !entry.isOther && EndsWithExtension(entry.name))
            found.push_back(entry.name.substr(0, entry.name.size() - kExtension.size()));
    std::sort(found.begin(), found.end());
    return found;
}

bool PresetStore::exists(const std::string& name) const
{
    return !folder_.empty() && files_.fileExists(pathOf(name));
}

std::string PresetStore::pathOf(const std::string& name) const
{
    return folder_ + name + std::string(kExtension);
}

PresetProblem PresetStore::usable(const std::string& name) const
{
    if (folder_.empty())
        return std::string("Presets cannot be kept: the program has no data folder.");
    return NameProblem(name);
}

PresetProblem PresetStore::write(const std::string& name, const std::string& bytes, ExistingPreset existing)
{
    if (PresetProblem problem = usable(name))
        return problem;
    if (existing == ExistingPreset::Refuse && exists(name))
        return "A preset named " + Quoted(name) + " exists already.";
    // The folder is made when the first preset is kept; the program's folder is there.
    if (!files_.folderExists(folder_))
        files_.createFolder(folder_.substr(0, folder_.size() - 1));
    if (const IoStatus written = files_.replaceFile(pathOf(name), bytes); !written)
        return "The preset " + Quoted(name) + " could not be saved: " + written.reason;
    return std::nullopt;
}

PresetProblem PresetStore::readBytes(const std::string& name, std::string& bytes) const
{
    if (PresetProblem problem = usable(name))
        return problem;
    if (const IoStatus read = files_.readFile(pathOf(name), bytes); !read)
        return "The preset " + Quoted(name) + " cannot be read: " + read.reason;
    return std::nullopt;
}

PresetProblem PresetStore::save(const std::string& name, const std::string& taskJson, ExistingPreset existing)
{
    return write(name, taskJson, existing);
}

PresetRead PresetStore::load(const std::string& name, const std::string& defaultBackupFolder) const
{
    std::string bytes;
    if (PresetProblem problem = readBytes(name, bytes))
        return {std::nullopt, *problem};
    try {
        return {ReadTaskJson(bytes, defaultBackupFolder), {}};
    } catch (const TaskFileError& error) {
        return {std::nullopt, "The preset " + Quoted(name) + " is not a task the program can run: " + error.what()};
    }
}

PresetProblem PresetStore::rename(const std::string& from, const std::string& to, ExistingPreset existing)
{
    std::string bytes;
    if (PresetProblem problem = readBytes(from, bytes))
        return problem;
    if (from == to)
        return std::nullopt;
    if (PresetProblem problem = write(to, bytes, existing))
        return problem;
    // A system that ignores case holds "a" and "A" as one file, which the write just kept:
    // the old name goes only when the folder still lists both.
    bool oldListed = false, newListed = false;
    for (const FolderEntry& entry : files_.listFolder(folder_)) {
        oldListed = oldListed || entry.name == from + std::string(kExtension);
        newListed = newListed || entry.name == to + std::string(kExtension);
    }
    if (oldListed && newListed)
        return remove(from);
    return std::nullopt;
}

PresetProblem PresetStore::remove(const std::string& name)
{
    if (PresetProblem problem = usable(name))
        return problem;
    files_.deleteFile(pathOf(name));
    if (files_.fileExists(pathOf(name)))
        return "The preset " + Quoted(name) + " could not be deleted.";
    return std::nullopt;
}

PresetProblem PresetStore::importFile(const std::string& path, const std::string& name, ExistingPreset existing)
{
    std::string bytes;
    if (const IoStatus read = files_.readFile(path, bytes); !read)
        return "The file " + EscapeControls(path) + " cannot be read: " + read.reason;
    try {
        ReadTaskJson(bytes, {});
    } catch (const TaskFileError& error) {
        return "The file " + EscapeControls(path) + " is not a task file: " + error.what();
    }
    return write(name, bytes, existing);
}

PresetProblem PresetStore::exportTo(const std::string& name, const std::string& path) const
{
    std::string bytes;
    if (PresetProblem problem = readBytes(name, bytes))
        return problem;
    if (const IoStatus written = files_.replaceFile(path, bytes); !written)
        return "The preset " + Quoted(name) + " could not be written to " + EscapeControls(path) + ": " + written.reason;
    return std::nullopt;
}
