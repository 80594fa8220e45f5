#include "lacewyn/picture/picture_adjust.h"
#include "lacewyn/picture/channel_tables.h"

namespace {

constexpr int kBrightnessStep = 15;

KvWA2000::WA *ApplyOneTable(const KvWA2000::WA *picture, const SelectionShape *selection,
                            const ChannelTable &table) {
    return ApplyChannelTables(picture, selection, SameForAllChannels(table));
}

} // namespace

KvWA2000::WA *BrightnessStepWA(const KvWA2000::WA *picture, const SelectionShape *selection, int steps) {
    return ApplyOneTable(picture, selection, BrightnessTable(steps * kBrightnessStep));
}

KvWA2000::WA *DarkerWA(const KvWA2000::WA *picture, const SelectionShape *selection) {
    return BrightnessStepWA(picture, selection, -1);
}

KvWA2000::WA *LighterWA(const KvWA2000::WA *picture, const SelectionShape *selection) {
    return BrightnessStepWA(picture, selection, 1);
}

KvWA2000::WA *AddBrightnessWA(const KvWA2000::WA *picture, const SelectionShape *selection, int step,
                              int count) {
    // 64 bits, so a large step × count cannot wrap before the clamp.
    const long long delta = static_cast<long long>(step) * count;
    const int clamped = delta < -255 ? -255 : delta > 255 ? 255 : static_cast<int>(delta);
    return ApplyOneTable(picture, selection, BrightnessTable(clamped));
}

KvWA2000::WA *ContrastStepWA(const KvWA2000::WA *picture, const SelectionShape *selection, int steps) {
    return ApplyOneTable(picture, selection, ContrastStepTable(steps));
}

KvWA2000::WA *LessContrastWA(const KvWA2000::WA *picture, const SelectionShape *selection) {
    return ContrastStepWA(picture, selection, -1);
}

KvWA2000::WA *MoreContrastWA(const KvWA2000::WA *picture, const SelectionShape *selection) {
    return ContrastStepWA(picture, selection, 1);
}

KvWA2000::WA *StretchContrastWA(const KvWA2000::WA *picture, const SelectionShape *selection, int b,
                                double x) {
    return ApplyOneTable(picture, selection, StraightContrastTable(b, x));
}

KvWA2000::WA *DuplicateWA(const KvWA2000::WA *picture) {
    return picture ? NewWorkArea(*picture) : nullptr;
}
