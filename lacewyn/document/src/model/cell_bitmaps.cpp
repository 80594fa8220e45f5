/*
 * Maps stitch and canvas kinds to bitmap ids and loads a bitmap by id from the Qt resources.
 * Unknown kinds fall back to a default id, whereas a failed load gives an empty optional.
 */
#include <lacewyn/document/model/cell_bitmaps.h>

#include <QFile>

#include <algorithm>

namespace lacewyn {

namespace {

// Size of the BMP file header, which is dropped; a CellBitmap holds what follows it.
constexpr int kFileHeaderBytes = 14;
// Indexed by stitch kind, so the order must not change.
constexpr std::array<int, 25> kKindBitmaps = {249, 253, 258, 262, 264, 265, 267, 290, 291, 292, 293, 207, 202,
                                              205, 200, 311, 310, 309, 341, 340, 312, 349, 347, 348, 346};

} // namespace

std::optional<CellBitmap> LoadCellBitmap(int id) {
    QFile file(QStringLiteral(":/cellbitmaps/%1.bmp").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    CellBitmap block{};
    // Only the exact size is accepted, so the copy below neither overruns nor leaves part of the
    // block unfilled.
    if (bytes.size() != kFileHeaderBytes + static_cast<qsizetype>(block.size()))
        return std::nullopt;
    std::copy_n(bytes.constData() + kFileHeaderBytes, block.size(), reinterpret_cast<char *>(block.data()));
    return block;
}

// Kind 0 gives 249 and 24 gives 346; negative kinds and those from 25 up get the full cross.
int StitchKindBitmap(int kind) {
    return kind >= 0 && kind < static_cast<int>(kKindBitmaps.size()) ? kKindBitmaps[static_cast<size_t>(kind)]
                                                                     : kFullCrossBitmap;
}

int CanvasTextureBitmap(int canvasKind) {
    switch (canvasKind) {
    case 1:
        return 272;
    case 2:
        return 270;
    case 3:
        return 271;
    case 4:
        return 269;
    case 5:
        return 414;
    default:
        return 246;
    }
}

} // namespace lacewyn
