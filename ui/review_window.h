#pragma once

#include "core/encoding_choice.h"
#include "core/replacement_places.h"
#include "platform/file_system.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DiffModel;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

// One file the review shows: its bytes now and as the run would write them.
struct ReviewedFile {
    std::string path;
    FileBytes before;
    std::string after;
    std::size_t replacements = 0;  // the matches the edit replaced
    EncodingChoice encoding = {};  // what the run read a file without a byte-order mark as
    std::vector<PlacedReplacements> places = {};  // the lines of after they were made on
};

// What Apply checked hands on: the files with a change to write, and of those with some
// changes skipped, which are taken (accepted[i] for the i-th of ReviewStretches).
struct ReviewApproval {
    std::vector<std::string> paths;  // in list order
    std::vector<std::size_t> taken;  // the changes taken of each path's file
    std::map<std::string, std::vector<bool>> partly;
    std::size_t changes = 0;    // taken, in every file
    std::size_t ofChanges = 0;  // shown, in every file
    std::size_t replacements = 0;  // those of the changes taken, in every file
};

// The review of a dry run: the changed files on the left, each with a check box (all
// checked), its replacements and its changes; the selected file's diff on the right, with
// line numbers and the changed characters marked, unified or side by side (each side
// scrolling on its own across), in views that draw only the rows in sight. Each change
// has a box of its own; a file with some changes skipped shows its box partly checked.
// "Apply checked" hands on the changes checked.
class ReviewWindow final : public QDialog {
    Q_OBJECT
public:
    using Apply = std::function<void(const ReviewApproval& approval)>;
    ReviewWindow(std::vector<ReviewedFile> files, Apply apply, QWidget* parent = nullptr);
    ~ReviewWindow() override;

    QTreeWidget* FileTree = nullptr;
    QCheckBox* SideBySideBox = nullptr;
    // The diff: unified, or the old side of side by side; RightDiffView is the new side.
    QTableView* DiffView = nullptr;
    QTableView* RightDiffView = nullptr;
    QPushButton* ApplyButton = nullptr;
    QLabel* SummaryLabel = nullptr;

    const std::vector<ReviewedFile>& files() const { return files_; }
    // Told of each file the user checks or unchecks as a whole, or by its last change or
    // first change; setChecked changes one without telling.
    std::function<void(const std::string& path, bool checked)> onCheckChanged;
    void setChecked(const std::string& path, bool checked);
    // While a run goes on, Apply checked cannot act: it is disabled.
    void setRunning(bool running);
    // The paths with a change checked, in list order.
    std::vector<std::string> checkedPaths() const;
    ReviewApproval approval() const;
    void ApplyButtonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One file's changes, which of them are checked, and the replacements each holds.
    struct Choice {
        std::vector<bool> accepted;
        std::vector<std::size_t> replacements;
        std::size_t acceptedReplacements() const;
        bool any() const;
        bool all() const;
    };
    void buildFileTree();
    // The buttons and the summary below, and the file tree beside the diff views.
    void buildLayout();
    QTableView* makeDiffView();
    void showSelectedFile();
    void layOutColumns();
    void showCheckedCount();
    // The file's box as its changes are checked, without telling.
    void showFileState(std::size_t row);
    void changesChecked();
    void fileBoxChanged(QTreeWidgetItem* item, int column);

    std::vector<ReviewedFile> files_;
    std::vector<Choice> choices_;
    Apply apply_;
    DiffModel* diffModel_ = nullptr;
    int shownRow_ = -1;
    bool settingCheck_ = false;
    bool running_ = false;
};
