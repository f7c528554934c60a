#include "core/text_ops.h"

void ApplyTextTask(LineBuffer&, const EditTask&, WalkState&)
{
}
