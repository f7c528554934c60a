/*
 * Runs one page's settings over a set of lines and compares the outcome. The type of the settings
 * selects the PageTask overload, so one WalkPage and one ExpectWalk serve every page. WalkPage has
 * LineWalk edit a local LineBuffer and then reads the result out of it.
 */
#pragma once

#include "core/line_walk.h"
#include "tests/fakes/never_stop_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Lines = std::vector<std::u16string>;

// The task of one page with the given settings.
inline EditTask PageTask(const WordSettings& word)
{
    EditTask task;
    // The kind tags and the settings member are set together, so they always agree.
    task.TaskKind = TaskKind::Replace;
    task.ReplaceKind = ReplaceKind::Word;
    task.word = word;
    return task;
}
inline EditTask PageTask(const LineSettings& line)
{
    EditTask task;
    task.TaskKind = TaskKind::Replace;
    task.ReplaceKind = ReplaceKind::Line;
    task.line = line;
    return task;
}
inline EditTask PageTask(const TextSettings& text)
{
    EditTask task;
    task.TaskKind = TaskKind::Replace;
    task.ReplaceKind = ReplaceKind::Text;
    task.text = text;
    return task;
}
inline EditTask PageTask(const InsertSettings& insert)
{
    EditTask task;
    task.TaskKind = TaskKind::Insert;
    task.insert = insert;
    return task;
}

// Holds the lines by value, since the buffer they come from ends with WalkPage.
struct WalkResult {
    Lines lines;
    bool endsWithBreak;
    bool changed;
};

template <typename Settings>
WalkResult WalkPage(const Lines& before, bool endsWithBreak, const Settings& settings)
{
    LineBuffer buffer(before, endsWithBreak);
    NeverStopHost host;
    // The walk needs its own statement: braced values are evaluated from left to right, so a call
    // placed last in the return would run after the lines had been read.
    const bool changed = LineWalk(buffer, PageTask(settings), host);
    return {buffer.lines(), buffer.EndsWithBreak(), changed};
}

// One row of a page's table: the lines and final break before and after a walk.
template <typename Settings>
void ExpectWalk(const char* name, const Lines& before, bool breakBefore, const Settings& settings, const Lines& after,
                bool breakAfter, bool changed)
{
    const WalkResult result = WalkPage(before, breakBefore, settings);
    EXPECT_EQ(result.lines, after) << name;
    EXPECT_EQ(result.endsWithBreak, breakAfter) << name;
    EXPECT_EQ(result.changed, changed) << name;
}
