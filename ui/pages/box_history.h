#pragma once

#include <cstddef>
#include <string>
#include <vector>

class QLineEdit;
class SettingsStore;

// The last texts of one find or replace box, newest first and each once, kept in the
// settings under "History" + the box's name so that they outlast the window.
class TextHistory {
public:
    static constexpr std::size_t kKept = 20;

    TextHistory(SettingsStore& settings, std::string boxName);

    const std::vector<std::u16string>& texts() const { return texts_; }
    // text comes first; an empty text is not kept, an older copy goes, the oldest past kKept too.
    void remember(const std::u16string& text);
    void clear();

private:
    void save();

    SettingsStore& settings_;
    std::string name_;
    std::vector<std::u16string> texts_;
};

// Gives box a button at its end that offers the box's history: a text chosen fills the box,
// "Clear history" forgets them. A text the user leaves the box with is remembered.
// The history lives as long as the box.
TextHistory& AttachHistory(QLineEdit* box, SettingsStore& settings);
