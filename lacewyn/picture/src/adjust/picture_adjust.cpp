/*
 * Turns brightness and contrast commands into a single level table, applied alike to red, green
 * and blue within the selection. The step commands end in the same few functions with a count of 1
 * or -1. Adjusted results are 24-bit, and a null picture gives null.
 */
#include "lacewyn/picture/picture_adjust.h"
#include "lacewyn/picture/channel_tables.h"

namespace lacewyn {

namespace {

constexpr int kBrightnessStep = 15;

OwnedWorkArea ApplyOneTable(const KvWA2000::WA *picture, const SelectionShape *selection,
                            const ChannelTable &table) {
    return ApplyChannelTables(picture, selection, SameForAllChannels(table));
}

} // namespace

OwnedWorkArea BrightnessStepWA(const KvWA2000::WA *picture, const SelectionShape *selection, int steps) {
    // One step moves each level by 15 and clips at the ends: a step down turns both 10 and 15 into
    // 0, so a step up afterwards does not restore them.
    return ApplyOneTable(picture, selection, BrightnessTable(steps * kBrightnessStep));
}

OwnedWorkArea DarkerWA(const KvWA2000::WA *picture, const SelectionShape *selection) {
    return BrightnessStepWA(picture, selection, -1);
}

OwnedWorkArea LighterWA(const KvWA2000::WA *picture, const SelectionShape *selection) {
    return BrightnessStepWA(picture, selection, 1);
}

OwnedWorkArea AddBrightnessWA(const KvWA2000::WA *picture, const SelectionShape *selection, int step,
                              int count) {
    // 64 bits, so a large step × count cannot wrap before the clamp.
    const long long delta = static_cast<long long>(step) * count;
    // Nothing is lost by stopping at 255 either way, since that shift already drives every level
    // to white or black.
    const int clamped = delta < -255 ? -255 : delta > 255 ? 255 : static_cast<int>(delta);
    return ApplyOneTable(picture, selection, BrightnessTable(clamped));
}

OwnedWorkArea ContrastStepWA(const KvWA2000::WA *picture, const SelectionShape *selection, int steps) {
    return ApplyOneTable(picture, selection, ContrastStepTable(steps));
}

OwnedWorkArea LessContrastWA(const KvWA2000::WA *picture, const SelectionShape *selection) {
    // A negative step makes both 2c + 1 and the denominator negative, so the signs cancel and
    // levels move towards the middle: 191 becomes 161 and 64 becomes 92.
    return ContrastStepWA(picture, selection, -1);
}

OwnedWorkArea MoreContrastWA(const KvWA2000::WA *picture, const SelectionShape *selection) {
    return ContrastStepWA(picture, selection, 1);
}

OwnedWorkArea StretchContrastWA(const KvWA2000::WA *picture, const SelectionShape *selection, int b,
                                double x) {
    return ApplyOneTable(picture, selection, StraightContrastTable(b, x));
}

OwnedWorkArea DuplicateWA(const KvWA2000::WA *picture) {
    if (!picture)
        return nullptr;
    // Copied as it is, without the conversion to 24 bits that the adjustments make.
    return NewWorkArea(*picture);
}

} // namespace lacewyn
