/*
 * Wraps an ActualWA behind the public work-area class. The constructors prepare a palette that
 * suits the pixel type, create the implementation and adopt it; after that nearly every call is
 * passed on to impl_. The wrapper's own state is a pair of lock counters that together decide when
 * MM_Enable is switched.
 */
#include "actual_wa.h"
#include "pixel_type.h"

#include <kvwa/work_area.h>

#include <mutex>

namespace KvWA2000 {

namespace {

// Types 1 and 8 have fixed palettes; 2 and 4 take the creator's entries, black when none are given.
std::vector<PALETTEENTRY> CreationPalette(int type, const PALETTEENTRY *given) {
    std::vector<PALETTEENTRY> palette(static_cast<size_t>(PaletteSizeOf(type)), PALETTEENTRY{0, 0, 0, 0});
    if (type == WA_1BIT) {
        palette[1] = PALETTEENTRY{255, 255, 255, 0};
    } else if (type == WA_GRAY) {
        for (size_t i = 0; i < palette.size(); ++i)
            palette[i] = PALETTEENTRY{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    } else if ((type == WA_4BIT || type == WA_8BIT) && given) {
        // The caller's array must hold as many entries as PaletteSizeOf gives for the type, since
        // that many are copied.
        palette.assign(given, given + palette.size());
    }
    return palette;
}

std::vector<PALETTEENTRY> EntriesFromPlanes(int type, const char *planes) {
    if (!planes || (type != WA_4BIT && type != WA_8BIT))
        return CreationPalette(type, nullptr);
    std::vector<PALETTEENTRY> entries(static_cast<size_t>(PaletteSizeOf(type)));
    // The planes hold all reds, then all greens, then all blues, and lie 256 bytes apart even for
    // four-bit images: entry 3 comes from bytes 3, 259 and 515.
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = PALETTEENTRY{uint8_t(planes[i]), uint8_t(planes[256 + i]), uint8_t(planes[512 + i]), 0};
    return entries;
}

} // namespace

WA::WA() = default;

WA::WA(int type, int width, int height, const char *palette, bool addRef) {
    AdoptImplementation(new ActualWA(type, width, height, EntriesFromPlanes(type, palette)), addRef);
}

WA::WA(int type, int width, int height, const PALETTEENTRY *palette, bool addRef) {
    AdoptImplementation(new ActualWA(type, width, height, CreationPalette(type, palette)), addRef);
}

// A bare nullptr would fit both pointer overloads equally well and be ambiguous; this one picks
// the PALETTEENTRY form.
WA::WA(int type, int width, int height, std::nullptr_t, bool addRef)
    : WA(type, width, height, static_cast<const PALETTEENTRY *>(nullptr), addRef) {}

WA::WA(int type, int width, int height, BandRows bandRows, bool addRef) {
    AdoptImplementation(new ActualWA(type, width, height, CreationPalette(type, nullptr), bandRows.rows),
                        addRef);
}

WA::WA(const WA &source, bool addRef) : ReadWriteWA() {
    // A default-constructed WA has adopted no implementation, so there is nothing to copy.
    if (!source.impl_)
        throw BadParams();
    // The cast holds because every constructor here that adopts an implementation passes an
    // ActualWA.
    AdoptImplementation(new ActualWA(static_cast<const ActualWA &>(*source.impl_)), addRef);
}

// Bands drop the pins of their swap locks as they go, swappable or not.
WA::~WA() = default;

void WA::AdoptImplementation(ReadWriteWA *impl, bool addRef) {
    impl_ = impl;
    // This counts a reference for the creator, which a later Release has to balance.
    if (addRef)
        AddRef();
}

int WA::GetType() const {
    // Like the other forwarders, this needs an adopted implementation, as impl_ is used unchecked.
    return impl_->GetType();
}
int WA::GetW() const {
    return impl_->GetW();
}
int WA::GetH() const {
    return impl_->GetH();
}
int WA::GetBPP() const {
    return impl_->GetBPP();
}
int WA::GetBPLine() const {
    return impl_->GetBPLine();
}
int WA::GetPaletteSize() const {
    return impl_->GetPaletteSize();
}
int WA::GetBandSize() const {
    return impl_->GetBandSize();
}
int WA::GetXRes() const {
    return impl_->GetXRes();
}
int WA::GetYRes() const {
    return impl_->GetYRes();
}

int WA::GetPaletteEntries(unsigned short first, unsigned short count, PALETTEENTRY *out) const {
    return impl_->GetPaletteEntries(first, count, out);
}

CPtr<ReadWA::Access> WA::GetReadAccess() const {
    return impl_->GetReadAccess();
}
void WA::MM_Using() const {
    impl_->MM_Using();
}
void WA::MM_Enable(bool on) const {
    impl_->MM_Enable(on);
}
int WA::SetXRes(int x) {
    return impl_->SetXRes(x);
}
int WA::SetYRes(int y) {
    return impl_->SetYRes(y);
}

int WA::SetPaletteEntries(unsigned short first, unsigned short count, const PALETTEENTRY *in) {
    return impl_->SetPaletteEntries(first, count, in);
}

Ptr<ReadWA::Access> WA::GetAccess() {
    return impl_->GetAccess();
}

Ptr<ReadWriteWA::Band> WA::GetBand(int first, int count, unsigned short flags) {
    return impl_->GetBand(first, count, flags);
}

// MM_Enable(true) applies while at least one enable lock and no disable lock is open. Taking an
// enable lock switches it on, a disable lock on top switches it off, releasing that one switches
// it on again, and releasing the enable lock switches it off.
void WA::MM_LockEnable() const {
    std::lock_guard lock(ObjectMutex());
    if (enableLocks_++ == 0 && disableLocks_ == 0)
        MM_Enable(true);
}

void WA::MM_UnlockEnable() const {
    std::lock_guard lock(ObjectMutex());
    // A surplus unlock is ignored. With a disable lock still open, the state is already off and
    // needs no call.
    if (enableLocks_ > 0 && --enableLocks_ == 0 && disableLocks_ == 0)
        MM_Enable(false);
}

void WA::MM_LockDisable() const {
    std::lock_guard lock(ObjectMutex());
    // Without an enable lock there is nothing to switch off, so only the count changes.
    if (disableLocks_++ == 0 && enableLocks_ != 0)
        MM_Enable(false);
}

void WA::MM_UnlockDisable() const {
    std::lock_guard lock(ObjectMutex());
    // The last disable lock restores the enabled state only if an enable lock is still waiting.
    if (disableLocks_ > 0 && --disableLocks_ == 0 && enableLocks_ != 0)
        MM_Enable(true);
}

} // namespace KvWA2000
