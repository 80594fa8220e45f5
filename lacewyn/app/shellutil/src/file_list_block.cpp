/*
 * Packs paths into one flat block: a 32-bit count, then a fixed-size entry per path with the
 * caller's value and the path's UTF-16 units, low byte first. An empty list gives an empty block,
 * without a count.
 */
#include <lacewyn/shellutil/file_list_block.h>

namespace lacewyn {
namespace {

void Put32(uint8_t *at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

std::vector<uint8_t> MakeFileListBlock(const QStringList &paths, int32_t value) {
    if (paths.isEmpty())
        return {};
    std::vector<uint8_t> block(4 + static_cast<size_t>(paths.size()) * kFileListEntryBytes, 0);
    Put32(block.data(), static_cast<uint32_t>(paths.size()));
    uint8_t *entry = block.data() + 4;
    for (const QString &path : paths) {
        Put32(entry, static_cast<uint32_t>(value));
        // One unit is held back, so even a shortened path is followed by a zero from the block's
        // initial fill.
        qsizetype units = std::min<qsizetype>(path.size(), kFileListPathUnits - 1);
        // A cut inside a surrogate pair drops its first half too.
        if (units > 0 && units < path.size() && path.at(units - 1).isHighSurrogate())
            --units;
        for (qsizetype i = 0; i < units; ++i) {
            const char16_t unit = path.at(i).unicode();
            entry[4 + 2 * i] = static_cast<uint8_t>(unit);
            entry[5 + 2 * i] = static_cast<uint8_t>(unit >> 8);
        }
        entry += kFileListEntryBytes;
    }
    return block;
}

} // namespace lacewyn
