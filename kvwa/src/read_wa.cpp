/*
 * Gives the base classes their plain answers and builds combined results from the single getters
 * and setters a derived class supplies. GetInfo and the DPI pairs gather or unpack values that
 * way, and null output pointers are skipped. The static MM_ calls hold no state here and pass
 * straight to the one MemoryManager instance.
 */
#include "memory_manager.h"

#include <kvwa/work_area.h>

namespace KvWA2000 {

ReadWA::~ReadWA() = default;
ReadWA::Access::~Access() = default;
ReadWriteWA::~ReadWriteWA() = default;
ReadWriteWA::Band::~Band() = default;

int ReadWA::GetDIBNum() const {
    return 0;
}

BITMAPINFOHEADER *ReadWA::GetDIB(int, POINT *) const {
    return nullptr;
}

WAINFO ReadWA::GetInfo() const {
    return WAINFO{GetType(), GetW(), GetH(), 1, GetBPP(), GetBPLine()};
}

int ReadWA::GetInfo(WAINFO *info) const {
    if (info)
        *info = GetInfo();
    return 1;
}

void ReadWA::GetDPI(int *x, int *y) const {
    if (x)
        *x = GetXRes();
    if (y)
        *y = GetYRes();
}

uint32_t ReadWA::GetDPI() const {
    // The vertical value takes the upper 16 bits and the horizontal the lower: 300 across and 600
    // down give 600 x 65536 + 300 = 39321900.
    return (static_cast<uint32_t>(GetYRes()) << 16) + static_cast<uint32_t>(GetXRes());
}

void ReadWriteWA::SetDPI(int x, int y, int *oldX, int *oldY) {
    // Both setters run whether or not the caller wants the old values, which are what the setters
    // return.
    const int previousX = SetXRes(x);
    const int previousY = SetYRes(y);
    if (oldX)
        *oldX = previousX;
    if (oldY)
        *oldY = previousY;
}

uint32_t ReadWriteWA::SetDPI(uint32_t packed) {
    // Unpacks the layout that GetDPI builds, and returns the previous pair packed the same way.
    const uint32_t previousX = static_cast<uint32_t>(SetXRes(static_cast<int>(packed & 0xFFFF)));
    const uint32_t previousY = static_cast<uint32_t>(SetYRes(static_cast<int>(packed >> 16)));
    return (previousY << 16) + previousX;
}

void ReadWA::MM_SetMemoryLimits(unsigned int limit) {
    MemoryManager::Instance().SetMemoryLimits(limit);
}

void ReadWA::MM_EnableAll(bool on) {
    MemoryManager::Instance().EnableAll(on);
}

bool ReadWA::MM_IsAllEnabled() {
    return MemoryManager::Instance().IsAllEnabled();
}

void ReadWA::MM_FreePhysicalStorage() {
    MemoryManager::Instance().FreePhysicalStorage();
}

void ReadWA::MM_OnTerminateThread() {
    MemoryManager::Instance().SetEvent();
}

int ReadWA::EnableSwapping(int) {
    return 0;
}

void ReadWA::MM_DoEnable(const ReadWA *wa, bool on) {
    if (wa)
        wa->MM_Enable(on);
}

} // namespace KvWA2000

extern "C" int WA_GetCompability() {
    return 3;
}
