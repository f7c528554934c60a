#pragma once

#include "filelist/folder_scan.h"
#include "platform/event_pump.h"

#include <chrono>
#include <cstddef>
#include <string>

class QLabel;
class QProgressBar;

// Shows a running folder scan in the dialog's progress bar and status panels and
// keeps the window responsive. The widgets are refreshed and pending events
// handled together, at most once per slice: a scan of many small files then
// spends its time on the files, while a Cancel click is still acted on within a slice.
class ScanProgressDisplay final : public FolderScanObserver {
public:
    ScanProgressDisplay(QProgressBar& bar, QLabel& folderPanel, QLabel& countPanel, EventPump& events,
                        std::chrono::milliseconds slice);

    void folderStarted(const std::string& folder) override;
    void beforeEntry() override;
    void fileAdded(const std::string& path, std::size_t scanAddedCount) override;

    // The bar's position, which may be ahead of what is drawn until the next refresh.
    int position() const { return position_; }
    // Cancel: the bar drops to 0 at once; the panels stay until the scan has ended.
    void dropPosition();
    // Idle again: position 0, both panels empty.
    void clear();

private:
    void refresh();

    QProgressBar& bar_;
    QLabel& folderPanel_;
    QLabel& countPanel_;
    EventPump& events_;
    std::chrono::milliseconds slice_;
    std::chrono::steady_clock::time_point lastRefresh_{};
    bool refreshedBefore_ = false;

    int position_ = 0;
    std::string folder_;
    std::size_t addedCount_ = 0;
    bool folderShown_ = true;  // the panels already show folder_ and addedCount_
    bool countShown_ = true;
};
