#include "core/insert_ops.h"

void ApplyInsertTask(LineBuffer&, const EditTask&, WalkState&)
{
}
