#pragma once
// The tools kvapi registers from its own module on every site: no library holds them, the
// registration cache never stores them and no tool menu lists them.
#include "../registry_records.h"

#include <vector>

namespace kvapi {

// "#Insert_Tool": blends work area parameter 0 into the input (-4) inside the selection (-6),
// at the selection's top-left, weighted by the 8-bit work area parameter 1 (m / 255).
ToolSlot InsertToolSlot();

// Every built-in tool's slot.
std::vector<ToolSlot> BuiltinToolSlots();

} // namespace kvapi
