#pragma once

#include "core/edit_task.h"

// The Text page replacing "hello" with "bye", saved over the originals without backups.
inline EditTask HelloToByeTask()
{
    EditTask task;
    task.TaskKind = TaskKind::Replace;
    task.ReplaceKind = ReplaceKind::Text;
    task.text.OldText = {u"hello"};
    task.text.NewText = {u"bye"};
    task.save.MakeBackup = false;
    return task;
}
