// Readers of the three project forms that came before "LACEWYN40"; they are read, never written.
#include "project_load.h"

#include <lacewyn/document/model/stitch_cell.h>

#include <QIODevice>

namespace lacewyn {

namespace {

// The oldest form's parameter block.
constexpr int kOldestBlockBytes = 2076;
// The offsets follow one another: the 4-byte colour count comes first, 256 palette entries of 4
// bytes run from 4 to 1028, and 256 brand positions of 4 bytes run from there to 2052.
constexpr int kBlockPalette = 4;
constexpr int kBlockBrandPositions = 1028;
constexpr int kBlockStitchKind = 2052;
constexpr int kBlockCanvasKind = 2056;
constexpr int kBlockCanvasColour = 2060;
constexpr int kBlockCanvasWidth = 2064;
constexpr int kBlockCanvasHeight = 2068;

// Builds a little-endian int32 from single bytes, so neither alignment nor the machine's byte
// order matters. The bytes are widened to unsigned before the shifts, which keeps a high byte of
// 128 or more from overflowing. The bytes 2C 01 00 00 give 300. The offset must be at most 2072.
int32_t BlockInt(const std::array<uint8_t, kOldestBlockBytes> &block, int offset) {
    return static_cast<int32_t>(uint32_t{block[offset]} | uint32_t{block[offset + 1]} << 8 |
                                uint32_t{block[offset + 2]} << 16 | uint32_t{block[offset + 3]} << 24);
}

// The back stitches of an older form, merged as they are added.
void ReadBackStitchList(CLacewyn40Doc &doc, Archive &archive, BackStitchForm form) {
    // The stored list goes into an array of its own so that AddUnique gets the stitches one by
    // one. The loop moves them out, so the array is not used again afterwards.
    CBSObArray stored;
    stored.Serialize(archive, form);
    for (auto &stitch : stored)
        doc.m_backStitches.AddUnique(std::move(stitch));
}

// Reads all that follows the opening string, which the caller must already have consumed. The two
// forms differ here only in their parameters and back stitch records. The reads stand in file
// order and cannot be swapped.
void ReadOlderBody(CLacewyn40Doc &doc, Archive &archive, bool format30) {
    doc.m_pPicture = ReadWorkArea(archive);
    doc.m_pStitchImage = ReadWorkArea(archive, kGridBandRows);
    doc.m_pSecondPlane = ReadWorkArea(archive, kGridBandRows);
    doc.m_nPictureOrigin = archive.ReadInt32();
    doc.m_nDisplayMode = archive.ReadInt32();
    if (format30)
        doc.m_params.LoadFormat30(archive);
    else
        doc.m_params.LoadFormat20(archive);
    doc.m_strPicturePath = archive.ReadString();
    ReadBackStitchList(doc, archive, format30 ? BackStitchForm::Old : BackStitchForm::Current);
    // The check goes before the base layer and the thumbnails, so both are made only from grids
    // and floss numbers that fit together.
    CheckLoadedChart(doc);
    AppendBaseLayerFromDocument(doc);
    UpdateLayerThumbnails(doc);
}

// The stored brand name as a bare file name: never a path out of the program's folders.
QString BareBrandName(const QString &stored) {
    // Cuts at the last slash and then at the last backslash, so either separator works:
    // "C:\BRANDS\X.DAT" gives "X.DAT". A name that ends in a separator gives an empty result, as
    // "." and ".." do, and the caller then leaves the brand path alone.
    QString name = stored.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    if (name == QLatin1String("..") || name == QLatin1String("."))
        name.clear();
    return name;
}

void ReadOldestForm(CLacewyn40Doc &doc, Archive &archive) {
    // This form opens with a number instead of a string. Only 0 and 1 are accepted, which turns
    // away most unrelated files before any grid is read.
    const int32_t compressed = archive.ReadInt32();
    if (compressed != 0 && compressed != 1)
        Archive::Fail(ArchiveException::BadFormat, "not an oldest-form project");
    doc.m_pPicture = compressed ? ReadWorkArea(archive) : ReadWorkAreaRaw(archive);
    doc.m_pStitchImage = compressed ? ReadWorkArea(archive, kGridBandRows) : ReadWorkAreaRaw(archive);
    if (doc.m_pStitchImage) {
        // The loop near the end writes three bytes a cell, and CheckLoadedChart runs only after
        // it, so the grid type has to be settled here.
        if (doc.m_pStitchImage->GetType() != WA_RGB)
            Archive::Fail(ArchiveException::BadFormat, "stitch image must be 24-bit");
        // This form stores no second plane, yet CheckLoadedChart refuses a stitch grid without one
        // of the same size.
        doc.m_pSecondPlane = WAPtr(new KvWA2000::WA(WA_RGB, doc.m_pStitchImage->GetW(),
                                                    doc.m_pStitchImage->GetH(), kGridBandRows, false));
    }
    doc.m_nDisplayMode = archive.ReadInt32();
    std::array<uint8_t, kOldestBlockBytes> block{};
    archive.ReadBytes(block);
    const int32_t colourCount = BlockInt(block, 0);
    // The count is bounded before the palette is used, because the block has room for only 256
    // entries.
    if (colourCount < 0 || colourCount > kMaxFlosses)
        Archive::Fail(ArchiveException::BadFormat, "palette colour count outside 0-256");
    std::array<int, 256> brandPositions{};
    for (int i = 0; i < 256; ++i)
        brandPositions[static_cast<size_t>(i)] = BlockInt(block, kBlockBrandPositions + 4 * i);
    doc.m_params.SetColorsFromPalette(colourCount, block.data() + kBlockPalette, brandPositions.data());
    const int32_t stitchKind = BlockInt(block, kBlockStitchKind);
    // The kind is checked before it is shifted into a byte of every cell below.
    if (stitchKind < 0 || stitchKind >= kStitchKindCount)
        Archive::Fail(ArchiveException::BadFormat, "unknown default stitch kind");
    doc.m_params.stitchKind = stitchKind;
    doc.m_params.canvasKind = BlockInt(block, kBlockCanvasKind);
    doc.m_params.canvasColor = {block[kBlockCanvasColour], block[kBlockCanvasColour + 1],
                                block[kBlockCanvasColour + 2]};
    doc.m_params.canvasWidth = BlockInt(block, kBlockCanvasWidth);
    doc.m_params.canvasHeight = BlockInt(block, kBlockCanvasHeight);
    doc.m_strPicturePath = archive.ReadString();
    // The brand name is optional: a file may end right after the picture path. When the name is
    // there it must be the last thing in the file.
    if (archive.BytesLeft() > 0) {
        const QString brand = BareBrandName(archive.ReadString());
        if (!brand.isEmpty())
            doc.m_params.brandPath = ResolveStoredBrand(brand, QStringLiteral(".DAT"));
        if (archive.BytesLeft() != 0)
            Archive::Fail(ArchiveException::BadFormat, "data after the end of the project");
    }
    if (doc.m_pStitchImage) {
        const auto access = doc.m_pStitchImage->GetAccess();
        for (int y = 0; y < doc.m_pStitchImage->GetH(); ++y) {
            uint8_t *row = access->GetWriteRow(y);
            for (int x = 0; x < doc.m_pStitchImage->GetW(); ++x) {
                // Gives each cell the default kind in the upper seven bits and leaves the empty
                // bit clear, so kind 3 is stored as 6. The floss number in byte 0 stays as it was
                // read.
                row[3 * x + 1] = static_cast<uint8_t>(stitchKind << 1);
                row[3 * x + 2] = 0;
            }
        }
    }
    CheckLoadedChart(doc);
    AppendBaseLayerFromDocument(doc);
    UpdateLayerThumbnails(doc);
}

} // namespace

// Expects the archive at the start of the project and reads the opening string again. Serialize
// matched it without regard to case, while this comparison is exact.
void CLacewyn40Doc::LoadFormat20(Archive &archive) {
    QIODevice &device = archive.Device();
    const int64_t start = device.pos();
    if (archive.ReadString() != QLatin1String("LACEWYN20")) {
        // Only the case differed: the file is taken for the oldest form, read from its start.
        if (!device.seek(start))
            Archive::Fail(ArchiveException::BadIndex, "cannot reposition the project file");
        Archive oldest(device, Archive::Load);
        if (!LoadOldestFormat(oldest))
            Archive::Fail(ArchiveException::BadIndex, "damaged oldest-form project");
        return;
    }
    ReadOlderBody(*this, archive, false);
}

void CLacewyn40Doc::LoadFormat30(Archive &archive) {
    // Read only to step past the string, which Serialize has already matched.
    archive.ReadString();
    ReadOlderBody(*this, archive, true);
}

// Turns an exception from the reader into 0. The document may be partly filled by then, so after a
// 0 its contents must not be used.
int CLacewyn40Doc::LoadOldestFormat(Archive &archive) {
    try {
        ReadOldestForm(*this, archive);
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}

} // namespace lacewyn
