#pragma once
// The filters a picture passes through before it is converted into a chart. Each takes the
// current picture and answers a new work area whose single reference belongs to the caller, or
// null when it fails.
#include <kvwa/kvwa.h>

#include <functional>

namespace lacewyn {

struct PictureFilters {
    std::function<KvWA2000::WA *(const KvWA2000::WA *picture)> handDraw;
    std::function<KvWA2000::WA *(const KvWA2000::WA *picture, int step)> brightness;
    std::function<KvWA2000::WA *(const KvWA2000::WA *picture, double amount)> contrast;
};

// The program's filters: brightness and contrast from the picture routines; hand drawing runs
// through the tool runner, and answers null while no tool runner is installed.
PictureFilters DefaultPictureFilters();
// Installs the hand-drawing filter the tool runner provides (an empty one removes it).
void SetHandDrawFilter(std::function<KvWA2000::WA *(const KvWA2000::WA *picture)> filter);
// Whether a hand-drawing filter is installed; without one the option cannot be chosen.
bool HandDrawFilterInstalled();

} // namespace lacewyn
