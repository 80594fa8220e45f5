#include "lacewyn/picture/channel_tables.h"

#include <algorithm>

#include "lacewyn/picture/rgb_picture.h"

uint8_t ClampLevel(double value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
}

ChannelTable BrightnessTable(int delta) {
    ChannelTable table;
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(std::clamp(i + delta, 0, 255));
    return table;
}

ChannelTable ContrastStepTable(int steps) {
    const double c = steps * 0.8;
    ChannelTable table;
    for (int i = 0; i < 256; ++i) {
        const double x = i / 255.0 - 0.5;
        const double denominator = x > 0 ? x + c : c - x;
        const double v = x * 255.0 * (2 * c + 1) / denominator * 0.5 + 127.0;
        // A zero denominator (no steps at the middle level) leaves the level where it is.
        table[i] = denominator == 0 ? ClampLevel(127.0) : ClampLevel(v);
    }
    return table;
}

ChannelTable StraightContrastTable(int b, double x) {
    const double slope = std::max(b * x + 1.0, 0.0);
    ChannelTable table;
    for (int i = 0; i < 256; ++i)
        table[i] = ClampLevel(i * slope + 127.0 - 256.0 * slope * 0.5);
    return table;
}

KvWA2000::WA *ApplyChannelTables(const KvWA2000::WA *picture, const SelectionShape *selection,
                                 const ChannelTables &tables) {
    OwnedWorkArea result = RgbCopyOf(picture);
    if (!result)
        return nullptr;
    const AffectedArea area = AffectedAreaOf(selection, result->GetW(), result->GetH());
    if (IsEmptyRect(area.rect))
        return result.release();
    OwnedWorkArea mask;
    if (selection) {
        mask = selection->MakeMask(area.rect);
        if (!mask)
            return nullptr;
    }
    // A second copy keeps the unchanged levels to read while the result's rows are unshared.
    OwnedWorkArea source(NewWorkArea(*result));
    if (!source)
        return nullptr;
    auto read = source->GetReadAccess();
    auto write = result->GetAccess();
    KvWA2000::CPtr<KvWA2000::ReadWA::Access> maskRead;
    if (mask)
        maskRead = mask->GetReadAccess();
    for (int y = area.rect.top; y < area.rect.bottom; ++y) {
        const unsigned char *maskRow = mask ? maskRead->GetReadRow(y - area.rect.top) : nullptr;
        const unsigned char *src = read->GetReadRow(y);
        unsigned char *dst = write->GetWriteRow(y);
        if (!src || !dst || (mask && !maskRow))
            continue;
        for (int x = area.rect.left; x < area.rect.right; ++x) {
            if (maskRow && !area.Selects(maskRow[x - area.rect.left]))
                continue;
            const unsigned char *s = src + 3 * x;
            unsigned char *d = dst + 3 * x;
            d[0] = tables.blue[s[0]];
            d[1] = tables.green[s[1]];
            d[2] = tables.red[s[2]];
        }
    }
    return result.release();
}
