#include "ui/run_job/run_job.h"

#include "diff/accepted_changes.h"
#include "platform/xxh128.h"
#include "run/stretch_replacements.h"
#include "ui/review_diff_text.h"

#include <algorithm>
#include <exception>
#include <set>

RunJob::RunJob(FileSystem& files, std::function<std::string()> shortDate, const FileList& shown, RunSink& window,
               RunJobEnds ends)
    : files_(files),
      shown_(shown),
      ends_(std::move(ends)),
      changeTap_(window),
      driver_(files, toWindow_, std::move(shortDate))
{
    driver_.setJobs(std::max(1u, std::thread::hardware_concurrency()));
}

RunJob::~RunJob() { endNow(); }

void RunJob::startRun(FileList rows, const EditTask& task, const std::string& runsFolder)
{
    // The report takes each changed file's paths and edits; its bytes stay with the engine.
    start({Kind::Run, std::move(rows), task, std::nullopt,
           {ChangeCapture::EditCounts, recorderFor(runsFolder), {}, {}}});
}

void RunJob::startReview(FileList rows, const EditTask& task)
{
    reviewTask_ = task;
    reviewed_.clear();
    start({Kind::DryRun, std::move(rows), task, std::nullopt, {ChangeCapture::Bytes, nullptr, {}, {}}});
}

void RunJob::startApproved(FileList rows, const std::vector<ReviewedFile>& shown, const ReviewApproval& approved,
                           const std::string& runsFolder)
{
    const std::set<std::string> chosen(approved.paths.begin(), approved.paths.end());
    std::map<std::string, std::string> expected;
    std::map<std::string, ApprovedChange> bytes;
    for (const ReviewedFile& file : shown) {
        if (!chosen.count(file.path))
            continue;
        expected[file.path] = Xxh128Hex(file.before.view());
        // A file with every change taken is edited as by any run; one with some skipped is
        // written as the review's bytes with only the taken changes, and counts their replacements.
        const auto partly = approved.partly.find(file.path);
        if (partly == approved.partly.end())
            continue;
        const ChangeStretches stretches = ReviewStretches(file.before.view(), file.after, file.encoding);
        const AcceptedCounts counts = AcceptedReplacements(
            reviewTask_, ReplacementsPerStretch(stretches.blocks, file.places, reviewTask_.Steps.size()),
            partly->second);
        bytes[file.path] = {AcceptedBytes(stretches, partly->second), counts.replacements, counts.steps};
    }
    for (std::size_t row = 0; row < rows.size(); ++row)
        rows.setChecked(row, chosen.count(rows.row(row).Path) != 0);
    start({Kind::Run, std::move(rows), reviewTask_, std::nullopt,
           {ChangeCapture::EditCounts, recorderFor(runsFolder), std::move(expected), std::move(bytes)}});
}

void RunJob::startPreview(FileList rows, std::optional<std::size_t> firstSelected, const EditTask& task)
{
    start({Kind::Preview, std::move(rows), task, firstSelected, {}});
}

RunRecorder* RunJob::recorderFor(const std::string& runsFolder)
{
    recorder_.reset();
    if (!runsFolder.empty())
        recorder_ = std::make_unique<RunRecordFolder>(files_, runsFolder);
    return recorder_.get();
}

void RunJob::start(Order order)
{
    isPreview_ = order.kind == Kind::Preview;
    task_ = order.task;
    // A review's rows keep the statuses of real runs: its own stop at the tap.
    const bool review = order.kind == Kind::DryRun;
    changeTap_.holdStatuses = review;
    changeTap_.onChange = {};
    if (review)
        changeTap_.onChange = [this](const RowChange& change) {
            reviewed_.push_back(
                {change.path, change.before, change.after, change.replacements, reviewTask_.save.Encoding,
                 change.places});
        };
    setDriverModes(std::move(order.modes));
    toWindow_.open();
    thread_ = std::thread([this, order = std::move(order)]() mutable {
        // The engine reports its own failures; anything else ends the job, not the program.
        std::string failure;
        try {
            work(order);
        } catch (const std::exception& error) {
            failure = error.what();
            if (failure.empty())
                failure = "unexpected error";
        }
        toWindow_.after([this, failure] { jobEnded(failure); });
    });
}

void RunJob::setDriverModes(DriverModes modes)
{
    driver_.setRecorder(modes.recorder);
    driver_.setExpectedContent(std::move(modes.expectedContent));
    driver_.setApprovedBytes(std::move(modes.approvedBytes));
}

void RunJob::work(Order& order)
{
    switch (order.kind) {
    case Kind::Run: {
        const RunOutcome outcome = driver_.run(order.rows, order.task, {RunWrites::Files, order.modes.captures});
        std::vector<std::size_t> checked;
        for (std::size_t row = 0; row < order.rows.size(); ++row)
            if (order.rows.row(row).Checked)
                checked.push_back(row);
        toWindow_.after([this, task = order.task, outcome, checked = std::move(checked)] {
            if (outcome.refused)
                return;
            if (outcome.stopped && ends_.notReached) {
                std::vector<std::size_t> unreached;
                for (std::size_t row : checked)
                    if (!changeTap_.finished(row))
                        unreached.push_back(row);
                ends_.notReached(unreached);
            }
            // Every status the run reported reached the shown list before this.
            lastRun_ = LastRun{task, shown_, outcome.summary, reportSink_.data()};
            ends_.reported();
        });
        return;
    }
    case Kind::DryRun: {
        const RunOutcome outcome = driver_.run(order.rows, order.task, {RunWrites::Nothing, order.modes.captures});
        toWindow_.after([this, outcome] {
            std::vector<ReviewedFile> changed = std::move(reviewed_);
            reviewed_.clear();
            ends_.reviewed(outcome, std::move(changed));
        });
        return;
    }
    case Kind::Preview: driver_.preview(order.rows, order.firstSelected, order.task); return;
    }
}

void RunJob::jobEnded(const std::string& failure)
{
    if (!thread_.joinable())
        return;
    thread_.join();
    ends_.ended(failure);
}

void RunJob::endNow()
{
    if (!thread_.joinable())
        return;
    driver_.requestStop();
    toWindow_.close();
    thread_.join();
}

RunHold::Guard RunJob::hold() { return driver_.hold(); }

void RunJob::requestStop() { driver_.requestStop(); }

void RunJob::deletePreviewFiles() { driver_.DeletePreviewFiles(); }

void RunJob::setJobs(std::size_t jobs) { driver_.setJobs(jobs); }

std::size_t RunJob::jobs() const { return driver_.jobs(); }
