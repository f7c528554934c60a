// Times the review window on one big file: building its diff and showing it, unified
// and side by side, for a few changed lines and for every line changed.
//
//   review_view_bench [lines=100000]
//
// Prints one line per case: case, lines, milliseconds.
#include "ui/review_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

FileBytes BytesOf(const std::string& text)
{
    auto data = std::make_shared<char[]>(text.size());
    std::copy(text.begin(), text.end(), data.get());
    return FileBytes{data, text.size()};
}

void TimeCase(const char* name, std::size_t lines, std::size_t every)
{
    std::string before, after;
    for (std::size_t i = 0; i < lines; ++i) {
        const std::string line = "<p>line " + std::to_string(i) + " of some ordinary text</p>\r\n";
        before += line;
        after += i % every == every / 2 ? "<p>edited</p>\r\n" : line;
    }
    for (const bool sideBySide : {false, true}) {
        const auto start = std::chrono::steady_clock::now();
        ReviewWindow window({{"/file.html", BytesOf(before), after, 0}}, [](const ReviewApproval&) {});
        window.SideBySideBox->setChecked(sideBySide);
        window.show();
        QApplication::processEvents();  // the colours are laid on once the events run
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s%s\t%zu lines\t%.0f ms\n", name, sideBySide ? ", side by side" : "", lines, ms);
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const std::size_t lines = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    TimeCase("few changes", lines, lines / 5);
    TimeCase("every 100th line changed", lines, 100);
    TimeCase("every line changed", lines, 1);
    return 0;
}
