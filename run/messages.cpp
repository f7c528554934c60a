#include "run/messages.h"

std::string_view RefusalText(Refusal refusal)
{
    // There is no default case, so a compiler that checks switches over enums can point out a
    // refusal added without a text.
    switch (refusal) {
    case Refusal::NoFiles: return "You have not specified any files, click Files button to choose";
    case Refusal::NoTask: return "You have not specified a task to run, click Replace or Insert button to proceed";
    case Refusal::InvalidResultsFolder: return "You have not set a valid results folder!";
    case Refusal::InvalidBackupFolder: return "You have not set a valid backup folder!";
    case Refusal::ResultsSameAsBackup: return "Results folder can't be same as backup folder!";
    case Refusal::NoOldWord: return "No old word for removing word!";
    case Refusal::NoContentDelimiters: return "No both words for removing content!";
    case Refusal::NoWordSettings: return "No settings for removing word!";
    case Refusal::NoLineTerms: return "No words for removing lines!";
    case Refusal::NoBothLineTerms: return "No both words for removing lines!";
    case Refusal::NoLineOptions: return "No options for removing lines!";
    case Refusal::NoOldText: return "There is no any input to replace!";
    case Refusal::NoRangeTexts: return "There is nothing in From and To text box!";
    case Refusal::NoRangeTo: return "There is nothing in To text box!";
    case Refusal::NoRangeFrom: return "There is nothing in From text box!";
    case Refusal::NoAnchorWord: return "There is no existing word!";
    case Refusal::NoInsertText: return "There is no new text to insert!";
    case Refusal::InvalidPattern: return "The regular expression is not valid!";
    }
    // Reached just for a value that is none of the enumerators; the caller then gets an empty
    // view.
    return {};
}

std::string_view QuestionText(Question question)
{
    switch (question) {
    case Question::FailedBackup: return "Failed Backup,do you want to stop editing?";
    case Question::FailedSave: return "Failed Save Result,do you want to stop editing?";
    case Question::FailedRead: return "Failed Read,do you want to stop editing?";
    case Question::FailedRecord: return "Failed Run Record (the run could not be undone),do you want to stop editing?";
    }
    return {};
}

std::string CannotBeReadText(std::string_view reason) { return "cannot be read: " + std::string(reason); }

std::string RecordFailedText(std::string_view reason)
{
    return "left as it was: the run record could not note it: " + std::string(reason);
}

std::string SummaryText(const RunSummary& summary)
{
    std::string text = "Process done. Modified: " + std::to_string(summary.modified);
    if (!summary.stopped)
        text += ", Unchanged: " + std::to_string(summary.unchanged);
    if (summary.failed != 0)
        text += ", Failed: " + std::to_string(summary.failed);
    if (summary.skipped != 0)
        text += ", Skipped: " + std::to_string(summary.skipped);
    if (summary.stopped)
        text += ", Stopped by user";
    if (summary.madeWritable != 0)
        text += ". Made writable: " + std::to_string(summary.madeWritable);
    return text;
}

std::string ProcessingText(std::size_t row, std::size_t rowCount, std::string_view path)
{
    // The row is printed as given, so the caller decides where counting starts: 2, 5 and "a.txt"
    // give "Processing 2/5,a.txt", with no space after the comma.
    return "Processing " + std::to_string(row) + "/" + std::to_string(rowCount) + "," + std::string(path);
}

std::string NoChangeText(std::string_view path) { return "No change for: " + std::string(path); }

namespace {

// The boxes as the window's labels name them.
std::string_view FindBoxName(FindBox box)
{
    switch (box) {
    case FindBox::OldWord1: return "Old word1";
    case FindBox::OldWord2: return "Old word2";
    case FindBox::BetweenFirst: return "Replace content between";
    case FindBox::BetweenSecond: return "Replace content between (second word)";
    case FindBox::OldText: return "Old text";
    case FindBox::RangeFrom: return "From text";
    case FindBox::RangeTo: return "To text";
    case FindBox::LineTerm1: return "Lines including (first word)";
    case FindBox::LineTerm2: return "Lines including (second word)";
    case FindBox::AnchorWord: return "The existing word";
    case FindBox::NewWord1: return "New word1";
    case FindBox::NewWord2: return "New word2";
    case FindBox::NewText: return "New text";
    }
    return {};
}

}  // namespace

std::string RefusalNoticeText(const RefusalNotice& notice)
{
    std::string text = notice.step != 0 ? "Step " + std::to_string(notice.step) + ": " : std::string();
    text += RefusalText(notice.refusal);
    if (const std::optional<FindBoxError>& error = notice.pattern) {
        text += '\n';
        if (error->step != 0 && notice.step == 0)
            text += "Step " + std::to_string(error->step) + ", ";
        text += FindBoxName(error->box);
        text += ", position ";
        text += std::to_string(error->error.position);
        text += ": ";
        text += error->error.reason;
    }
    return text;
}

