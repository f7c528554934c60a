#include "core/word_ops.h"

void ApplyWordTask(LineBuffer&, const EditTask&, WalkState&)
{
}
