#include <kvwa/prepare_fill.h>

#include "actual_wa.h"
#include "memory_manager.h"

namespace KvWA2000 {

void PrepareToFill(int type, int width, int height) {
    try {
        MemoryManager::Instance().PrepareBlocks(ActualWA::PageSizes(type, width, height));
    } catch (...) {
        // Only a head start: the pages fault in their own memory when written.
    }
}

} // namespace KvWA2000
