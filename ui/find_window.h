#pragma once

#include "core/edit_task.h"
#include "filelist/file_list.h"
#include "run/find_rows.h"
#include "ui/run_job/find_job.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FoundFilesModel;
class FoundMatchesModel;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

// How the list is to be narrowed: to the files a find found matches in, or to those it found none in.
enum class KeepFiles { WithMatches, WithoutMatches };

// The results of a find, shown as they are found: the files with their counts on the left,
// every kept match on the right, the totals, progress and Stop. Closing it stops the find.
// Once the find is over it offers to narrow the main list to the files it searched with,
// or without, matches.
class FindWindow final : public QDialog {
    Q_OBJECT
public:
    // Told the searched paths that are not of the kept kind, to be removed from the list.
    using Narrow = std::function<void(KeepFiles keep, const std::vector<std::string>& others)>;
    // mostKept: the matches listed; beyond it they are counted only.
    FindWindow(FileSystem& files, Narrow onNarrow, QWidget* parent = nullptr,
               std::size_t mostKept = KeptMatches::kMostKept);
    ~FindWindow() override;

    // Starts the find over a copy of the rows; once.
    void start(FileList rows, const EditTask& task);
    FindJob& job() { return job_; }
    bool busy() const { return job_.busy(); }
    // The find's outcome once it is over.
    const std::optional<FindOutcome>& outcome() const { return outcome_; }
    // A double-click on a file or a match opens its file.
    std::function<void(const std::string& path)> onOpen;
    // While a run goes on the list keeps its rows: narrowing is disabled.
    void setRunning(bool running);

    QLabel* SummaryLabel = nullptr;
    QLabel* NotListedLabel = nullptr;  // the matches counted beyond the limit
    QProgressBar* Progress = nullptr;
    QPushButton* StopButton = nullptr;
    QTableView* FileTable = nullptr;
    QTableView* MatchTable = nullptr;
    QPushButton* KeepWithButton = nullptr;
    QPushButton* KeepWithoutButton = nullptr;
    QPushButton* CloseButton = nullptr;

    // Shows what the job has found since the last look; a timer calls it while the find goes on.
    void refresh();
    void narrow(KeepFiles keep);

signals:
    // The find has ended (or was ended by closing the window).
    void findEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void buildTables();
    void findOver(const FindOutcome& outcome);
    // Stops the find and waits for the files in flight; nothing of it is shown after.
    void endFindNow();
    void showSummary();
    // Once the find is over, once, and while no run goes on.
    bool canNarrow() const;
    void showNarrowCommands();

    FindJob job_;
    Narrow narrow_;
    FoundMatchesModel* matchesModel_ = nullptr;
    FoundFilesModel* filesModel_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
    std::optional<FindOutcome> outcome_;
    bool running_ = false;
    bool narrowed_ = false;
    KeepFiles keptKind_ = KeepFiles::WithMatches;
};
