#pragma once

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

// One file the review shows: its bytes now and as the run would write them.
struct ReviewedFile {
    std::string path;
    FileBytes before;
    std::string after;
    std::size_t edits = 0;
};

// The review of a dry run: the changed files on the left, each with a check box
// (all checked) and its number of edits; the selected file's diff on the right,
// coloured, unified or side by side, in a view that draws only the rows in sight.
// "Apply checked" hands the checked files on.
class ReviewWindow final : public QDialog {
    Q_OBJECT
public:
    using Apply = std::function<void(const std::vector<std::string>& paths)>;
    ReviewWindow(std::vector<ReviewedFile> files, Apply apply, QWidget* parent = nullptr);
    ~ReviewWindow() override;

    QTreeWidget* FileTree = nullptr;
    QCheckBox* SideBySideBox = nullptr;
    // The diff: one column (unified) or two (before | after).
    QTableView* DiffView = nullptr;
    QPushButton* ApplyButton = nullptr;
    QLabel* SummaryLabel = nullptr;

    const std::vector<ReviewedFile>& files() const { return files_; }
    // Told of each check box the user changes; setChecked changes one without telling.
    std::function<void(const std::string& path, bool checked)> onCheckChanged;
    void setChecked(const std::string& path, bool checked);
    // While a run goes on, Apply checked cannot act: it is disabled.
    void setRunning(bool running);
    // The paths whose boxes are checked, in list order.
    std::vector<std::string> checkedPaths() const;
    void ApplyButtonClick();

private:
    // One row a file, each checked, with its number of edits.
    void buildFileTree();
    void buildDiffView();
    void showSelectedFile();
    void showCheckedCount();

    std::vector<ReviewedFile> files_;
    Apply apply_;
    DiffModel* diffModel_ = nullptr;
    bool settingCheck_ = false;
    bool running_ = false;
};
