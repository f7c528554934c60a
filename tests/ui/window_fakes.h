#pragma once

#include "platform/dialogs.h"
#include "platform/event_pump.h"
#include "platform/file_icons.h"
#include "platform/folder_picker.h"
#include "platform/settings_store.h"
#include "platform/shell.h"

#include <QCoreApplication>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Message windows that answer from a script and record what they were asked.
class FakeDialogs final : public Dialogs {
public:
    struct Shown {
        std::string kind;  // "message", "inform", "yesno", "okcancel"
        std::string title;
        std::string text;
        bool defaultNo = false;  // a question whose Enter answer is No
    };

    std::vector<Shown> shown;
    std::vector<MessageIcon> icons;  // one per message window, in order
    std::deque<bool> answers;  // for askYesNo and askOkCancel; a missing answer is No/Cancel
    std::deque<std::vector<std::string>> chosenFiles;  // one entry per open-file dialog; missing = cancel
    std::vector<std::string> openDialogStartFolders;
    std::function<void()> onQuestion;  // called while a Yes/No question is shown

    void showMessage(const std::string& title, const std::string& text, MessageIcon icon) override
    {
        icons.push_back(icon);
        shown.push_back({"message", title, text});
    }
    void inform(const std::string& text) override
    {
        icons.push_back(MessageIcon::Information);
        shown.push_back({"inform", "Information", text});
    }
    bool askYesNo(const std::string& title, const std::string& text, MessageIcon icon, bool defaultNo) override
    {
        icons.push_back(icon);
        shown.push_back({"yesno", title, text, defaultNo});
        if (onQuestion)
            onQuestion();
        return nextAnswer();
    }
    bool askOkCancel(const std::string& title, const std::string& text, MessageIcon icon) override
    {
        icons.push_back(icon);
        shown.push_back({"okcancel", title, text});
        return nextAnswer();
    }
    std::vector<std::string> chooseFilesToOpen(const std::string& startFolder, const std::string&) override
    {
        openDialogStartFolders.push_back(startFolder);
        if (chosenFiles.empty())
            return {};
        std::vector<std::string> files = std::move(chosenFiles.front());
        chosenFiles.pop_front();
        return files;
    }

    std::deque<std::string> savePaths;  // one entry per save-file dialog; missing = cancel
    std::deque<std::pair<bool, bool>> onceAnswers;  // (Yes, don't ask again) for askYesNoOnce; missing = No
    std::string chooseFileToSave(const std::string&, const std::string&) override
    {
        shown.push_back({"save", "", ""});
        if (savePaths.empty())
            return {};
        std::string path = std::move(savePaths.front());
        savePaths.pop_front();
        return path;
    }
    bool askYesNoOnce(const std::string& title, const std::string& text, MessageIcon icon, bool& dontAskAgain) override
    {
        icons.push_back(icon);
        shown.push_back({"yesnoonce", title, text, true});
        const auto [yes, dontAsk] = onceAnswers.empty() ? std::pair(false, false) : onceAnswers.front();
        if (!onceAnswers.empty())
            onceAnswers.pop_front();
        dontAskAgain = dontAsk;
        return yes;
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> all;
        for (const Shown& s : shown)
            all.push_back(s.text);
        return all;
    }

private:
    bool nextAnswer()
    {
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Records every launch; answers that it could start a program exactly when "opens" is true.
class FakeShell final : public Shell {
public:
    std::vector<std::pair<std::string, std::string>> launches;  // (how, path)
    bool opens = true;
    bool notepad = true;

    bool open(const std::string& path) override { return launch("open", path); }
    bool showInFolder(const std::string& path) override { return launch("folder", path); }
    bool openInTextEditor(const std::string& path) override { return launch("editor", path); }
    bool openForViewing(const std::string& path) override { return launch("view", path); }
    bool textEditorIsNotepad() const override { return notepad; }

private:
    bool launch(const char* how, const std::string& path)
    {
        launches.emplace_back(how, path);
        return opens;
    }
};

class FakeSettingsStore final : public SettingsStore {
public:
    std::map<std::string, std::string> values;

    std::optional<std::string> readString(const std::string& name) override
    {
        const auto found = values.find(name);
        if (found == values.end())
            return std::nullopt;
        return found->second;
    }
    void writeString(const std::string& name, const std::string& value) override { values[name] = value; }
};

class FakeFileIcons final : public FileIcons {
public:
    std::map<std::string, int> indexes;  // a path not listed has no icon (0)
    int lookups = 0;

    int iconIndex(const std::string& path) override
    {
        ++lookups;
        const auto found = indexes.find(path);
        return found == indexes.end() ? 0 : found->second;
    }
};

class FakeFolderPicker final : public FolderPicker {
public:
    std::string answer;
    std::vector<std::string> titles;  // one per time the picker was shown
    std::vector<std::string> startFolders;  // likewise
    std::string BrowseForFolder(const std::string& title, const std::string& startFolder) override
    {
        titles.push_back(title);
        startFolders.push_back(startFolder);
        return answer;
    }
};

// Handles pending events at every call and lets a test act in the middle of a run.
class FakeEventPump final : public EventPump {
public:
    int calls = 0;
    std::function<void(int call)> onCall;

    void handlePendingEvents() override
    {
        ++calls;
        if (onCall)
            onCall(calls);
        QCoreApplication::processEvents();
    }
};
