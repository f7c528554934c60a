/*
 * Turns what a run reports into plain stream text: previews go to the output stream, while
 * progress, messages and failures go to the error stream. The row count stored when a run starts
 * is the total shown by the progress counter, and questions are answered at once from the
 * constructor's setting, so no input is awaited.
 */
#include "cli/cli_front_end.h"

#include <ostream>

CliFrontEnd::CliFrontEnd(std::ostream& out, std::ostream& err, bool stopOnFailure, bool showProgress)
    : out_(out), err_(err), stopOnFailure_(stopOnFailure), showProgress_(showProgress)
{
}

void CliFrontEnd::runStarted(std::size_t rowCount) { rowCount_ = rowCount; }

void CliFrontEnd::setProgress(std::size_t position)
{
    if (showProgress_)
        err_ << "\r" << position << "/" << rowCount_ << std::flush;
}

void CliFrontEnd::runFinished()
{
    // The counter has no line break, so it is wiped in place: back to column one, then erase to
    // the line's end.
    if (showProgress_)
        err_ << "\r\x1b[K" << std::flush;
}

bool CliFrontEnd::ask(const std::string& question)
{
    err_ << question << " " << (stopOnFailure_ ? "Yes" : "No") << "\n";
    return stopOnFailure_;
}

void CliFrontEnd::inform(const std::string& message) { err_ << message << "\n"; }

void CliFrontEnd::previewUnchanged(const std::string& message) { out_ << message << "\n"; }

void CliFrontEnd::reportFailure(const std::string& path, const std::string& reason)
{
    err_ << path << ": " << reason << "\n";
}

void CliFrontEnd::openPreview(const std::string& path) { out_ << path << "\n"; }
