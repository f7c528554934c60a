#include "run/change_collector.h"

ChangeCollector::ChangeCollector(ChangeCapture capture, const std::string& path, const FileBytes& before,
                                 Counter counter)
    : capture_(capture), change_(std::make_shared<RowChange>())
{
    change_->path = path;
    const bool counts = capture == ChangeCapture::EditCounts && counter == Counter::Collector;
    if (capture == ChangeCapture::Bytes) {
        change_->before = before;
        change_->before.opened.reset();  // the change outlives the row
    }
    if (capture == ChangeCapture::UnifiedDiff || counts) {
        if (!counts)
            spool_ = std::make_shared<Spool>();
        diff_ = std::make_unique<StreamingUnifiedDiff>(path, before.view(), spool_.get(), DiffWindow{},
                                                       [forget = before.forgetPages](std::string_view passed) {
                                                           if (forget != nullptr)
                                                               forget(passed.data(), passed.size());
                                                       });
    }
    watches_ = capture == ChangeCapture::Bytes || diff_ != nullptr;
}

void ChangeCollector::add(std::string_view piece)
{
    if (capture_ == ChangeCapture::Bytes)
        change_->after += piece;
    else if (diff_)
        diff_->add(piece);
}

void ChangeCollector::placed(const std::string& output, const std::string& backup)
{
    change_->output = output;
    change_->backup = backup;
}

std::shared_ptr<RowChange> ChangeCollector::finish(std::optional<std::size_t> counted)
{
    if (diff_) {
        diff_->finish();
        change_->edits = diff_->changes();
    }
    if (capture_ == ChangeCapture::EditCounts && counted)
        change_->edits = counted;
    if (capture_ == ChangeCapture::UnifiedDiff) {
        if (!spool_->whole())
            return nullptr;
        change_->diff = spool_;
    }
    return change_;
}
