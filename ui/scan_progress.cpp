/*
 * Records the scan's latest state in fields and copies it to the widgets at intervals.
 * folderStarted() and fileAdded() only record; beforeEntry() draws and lets pending events run
 * once a slice has passed. The two shown flags save setting a text that has not changed.
 */
#include "ui/scan_progress.h"

#include <QLabel>
#include <QProgressBar>

ScanProgressDisplay::ScanProgressDisplay(QProgressBar& bar, QLabel& folderPanel, QLabel& countPanel,
                                         EventPump& events, std::chrono::milliseconds slice)
    : bar_(bar), folderPanel_(folderPanel), countPanel_(countPanel), events_(events), slice_(slice)
{
}

void ScanProgressDisplay::folderStarted(const std::string& folder)
{
    folder_ = folder;
    folderShown_ = false;
}

void ScanProgressDisplay::beforeEntry()
{
    const auto now = std::chrono::steady_clock::now();
    // The first entry after clear() is drawn without waiting for a slice.
    if (refreshedBefore_ && now - lastRefresh_ < slice_)
        return;
    refreshedBefore_ = true;
    refresh();
    events_.handlePendingEvents();
    // Read again after the events, so time spent in their handlers does not shorten the next
    // slice.
    lastRefresh_ = std::chrono::steady_clock::now();
}

void ScanProgressDisplay::fileAdded(const std::string&, std::size_t scanAddedCount)
{
    position_ = NextScanProgress(position_);
    addedCount_ = scanAddedCount;
    countShown_ = false;
}

void ScanProgressDisplay::refresh()
{
    bar_.setValue(position_);
    if (!folderShown_)
        folderPanel_.setText(QString::fromStdString(folder_));
    if (!countShown_)
        countPanel_.setText(QString::number(addedCount_));
    folderShown_ = countShown_ = true;
}

void ScanProgressDisplay::dropPosition()
{
    position_ = 0;
    bar_.setValue(0);
}

void ScanProgressDisplay::clear()
{
    position_ = 0;
    folder_.clear();
    addedCount_ = 0;
    // Marked as shown so that a later refresh() leaves the empty panels alone instead of writing a
    // 0.
    folderShown_ = countShown_ = true;
    refreshedBefore_ = false;
    bar_.setValue(0);
    folderPanel_.clear();
    countPanel_.clear();
}
