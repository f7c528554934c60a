#include "cli/cli_sink.h"

#include "platform/printable_text.h"

#include <ostream>

CliSink::CliSink(std::ostream& out, std::ostream& err, Answer onFailure, bool showProgress)
    : out_(out), err_(err), onFailure_(onFailure), showProgress_(showProgress)
{
}

void CliSink::refused(const std::vector<RefusalNotice>& refusals)
{
    for (const RefusalNotice& refusal : refusals)
        err_ << RefusalNoticeText(refusal) << '\n';
}

void CliSink::progress(std::size_t taken)
{
    // The carriage return makes each count overwrite the last; the flush is needed because no line
    // break follows.
    if (showProgress_)
        err_ << '\r' << taken << '/' << rowCount_ << std::flush;
}

// A skipped row's reason goes to standard error; failures are told with their question.
void CliSink::rowFinished(std::size_t, RowStatus status, const std::string& reason)
{
    if (status == RowStatus::Skipped)
        err_ << EscapeControls(rowPath_) << ": " << reason << '\n';
}

Answer CliSink::ask(const FileFailure& failure)
{
    // A run that could not be undone is run only when --no-record says so, and then it
    // asks for no record at all.
    const Answer answer = failure.question == Question::FailedRecord ? Answer::Yes : onFailure_;
    err_ << EscapeControls(failure.path) << ": " << failure.reason << '\n';
    err_ << QuestionText(failure.question) << ' ' << (answer == Answer::Yes ? "Yes" : "No") << '\n';
    if (failure.question == Question::FailedRecord)
        err_ << "(--no-record runs without a record)\n";
    return answer;
}

void CliSink::runFinished(const RunSummary&)
{
    if (showProgress_)
        err_ << "\r\x1b[K" << std::flush;
}

void CliSink::previewWritten(const std::string& path) { out_ << EscapeControls(path) << '\n'; }

void CliSink::previewUnchanged(const std::string& filePath) { out_ << EscapeControls(NoChangeText(filePath)) << '\n'; }

void CliSink::previewSkipped(const std::string& filePath, const std::string& reason)
{
    err_ << EscapeControls(filePath) << ": " << reason << '\n';
}

void PrintStatusLines(std::ostream& out, const FileList& list, const RunSummary& summary)
{
    for (const FileEntry& row : list.rows())
        out << StatusText(row.Status) << '\t' << EscapeControls(row.Path) << '\n';
    out << SummaryText(summary) << '\n';
}

void PrintScanProblems(std::ostream& err, const std::vector<ScanProblem>& problems)
{
    for (const ScanProblem& problem : problems)
        err << EscapeControls(problem.path) << ": " << ScanProblemText(problem) << '\n';
}
