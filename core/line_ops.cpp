#include "core/line_ops.h"

void ApplyLineTask(LineBuffer&, const EditTask&, WalkState&)
{
}
