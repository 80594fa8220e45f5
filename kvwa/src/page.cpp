/*
 * Lists a page with the memory manager; its memory comes at first acquisition.
 */
#include "page.h"

#include "memory_manager.h"

namespace KvWA2000 {

Page::Page(int64_t size) : size_(size) {
    MemoryManager::Instance().LinkNewPage(*this);
}

Page::~Page() {
    MemoryManager::Instance().DestroyPage(*this);
}

} // namespace KvWA2000
