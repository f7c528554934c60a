#include "run/validate_edit_task.h"

namespace {

bool FolderExistsOrCreated(FileSystem& files, const std::string& folder)
{
    return files.folderExists(folder) || files.createFolder(folder);
}

void CheckFolders(SaveSettings& save, FileSystem& files, Validation& result)
{
    save.ResultsFolder = TrimControls(save.ResultsFolder);
    if (!save.OverwriteOriginal && !FolderExistsOrCreated(files, save.ResultsFolder))
        result.messages.emplace_back("You have not set a valid results folder!");
    save.BackupFolder = TrimControls(save.BackupFolder);
    if (save.OverwriteOriginal && save.MakeBackup && !FolderExistsOrCreated(files, save.BackupFolder))
        result.messages.emplace_back("You have not set a valid backup folder!");
    if (save.MakeBackup && !save.ResultsFolder.empty() && save.ResultsFolder == save.BackupFolder)
        result.messages.emplace_back("Results folder can't be same as backup folder!");
    result.folderCheckFailed = !result.messages.empty();
}

const char* WordRefusal(const WordSettings& word)
{
    switch (word.WordMode) {
    case WordMode::WordsInLine:
        return word.OldWord1.empty() && word.OldWord2.empty() ? "No old word for removing word!" : nullptr;
    case WordMode::ContentBetween:
        return word.BetweenFirst.empty() || word.BetweenSecond.empty() ? "No both words for removing content!"
                                                                         : nullptr;
    case WordMode::LengthInLine: return nullptr;
    case WordMode::WordModeNone:
        return !word.ReduceSpaces && !word.RemoveLeadingControls ? "No settings for removing word!" : nullptr;
    }
    return nullptr;
}

const char* LineRefusal(const LineSettings& line)
{
    switch (line.LineMode) {
    case LineMode::LinesByContent:
        if (line.LineJoin == 1)
            return line.LineTerm1.empty() || line.LineTerm2.empty() ? "No both words for removing lines!" : nullptr;
        return line.LineTerm1.empty() && line.LineTerm2.empty() ? "No words for removing lines!" : nullptr;
    case LineMode::LinesByPosition: return nullptr;
    case LineMode::LineModeNone:
        return !line.RemoveEmptyLines && !line.SqueezeEmptyLines ? "No options for removing lines!" : nullptr;
    }
    return nullptr;
}

const char* TextRefusal(const TextSettings& text)
{
    if (text.TextMode == TextMode::ReplaceTextMode)
        return text.OldText.empty() ? "There is no any input to replace!" : nullptr;
    if (text.RangeFrom.empty() && text.RangeTo.empty())
        return "There is nothing in From and To text box!";
    if (text.RangeTo.empty())
        return "There is nothing in To text box!";
    if (text.RangeFrom.empty())
        return "There is nothing in From text box!";
    return nullptr;
}

void CheckInsert(const InsertSettings& insert, std::vector<std::string>& messages)
{
    constexpr const char* noNewText = "There is no new text to insert!";
    if (insert.InsertMode == InsertMode::InsertAtWord) {
        if (insert.AnchorWord.empty())
            messages.emplace_back("There is no existing word!");
        if (insert.InsertText.empty())
            messages.emplace_back(noNewText);
        return;
    }
    const bool intoLines = insert.InsertFrom == 0 || insert.InsertFrom == 1;
    if (intoLines ? insert.InsertLineText.empty() : insert.InsertText.empty())
        messages.emplace_back(noNewText);
}

void CheckTask(const EditTask& task, std::vector<std::string>& messages)
{
    const char* refusal = nullptr;
    if (task.TaskKind == TaskKind::Insert) {
        CheckInsert(task.insert, messages);
        return;
    }
    if (task.TaskKind != TaskKind::Replace)
        return;
    switch (task.ReplaceKind) {
    case ReplaceKind::Word: refusal = WordRefusal(task.word); break;
    case ReplaceKind::Line: refusal = LineRefusal(task.line); break;
    case ReplaceKind::Text: refusal = TextRefusal(task.text); break;
    }
    if (refusal != nullptr)
        messages.emplace_back(refusal);
}

}  // namespace

std::string TrimControls(const std::string& text)
{
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isControl(text[begin]))
        ++begin;
    while (end > begin && isControl(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

Validation ValidateEditTask(EditTask& task, bool preview, std::size_t rowCount, FileSystem& files)
{
    Validation result;
    if (rowCount == 0) {
        result.messages.emplace_back(kNoFilesMessage);
        return result;
    }
    if (!preview) {
        CheckFolders(task.save, files, result);
        if (result.folderCheckFailed)
            return result;
    }
    CheckTask(task, result.messages);
    return result;
}
