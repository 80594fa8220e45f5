/*
 * Reads and writes chart settings as binary records, and the floss list also as a file of its own.
 * Serialize handles one layout in both directions, while LoadFormat30 and LoadFormat20 only read
 * two others. All three share ReadCommonRecordTail, which leaves a bare brand name in brandPath;
 * each then resolves it with the extension for its format. Fields carry no tags, so every read has
 * to follow the order of the writes exactly.
 */
#include <lacewyn/document/model/stitch_params.h>

#include <lacewyn/document/model/floss_brand.h>
#include <platform/archive/archive.h>

#include <platform/atomicfile/atomic_file.h>

#include <QBuffer>
#include <QFile>

namespace lacewyn {

namespace {

// 256 entries of 4 bytes; the fourth byte of each is not used.
constexpr int kOldPaletteBytes = 256 * 4;

// Bounds the count before it is used to size or index anything; 0 and kMaxFlosses itself pass.
int32_t CheckedFlossCount(int32_t count) {
    if (count < 0 || count > kMaxFlosses)
        Archive::Fail(ArchiveException::BadFormat, "floss count " + std::to_string(count) + " outside 0-256");
    return count;
}

// Three bytes, red first, as ReadColour expects.
void WriteColour(Archive &archive, const std::array<uint8_t, 3> &colour) {
    for (uint8_t channel : colour)
        archive.WriteUInt8(channel);
}

std::array<uint8_t, 3> ReadColour(Archive &archive) {
    std::array<uint8_t, 3> colour{};
    for (uint8_t &channel : colour)
        channel = archive.ReadUInt8();
    return colour;
}

} // namespace

void CStitchParams::SerializeColors(Archive &archive) {
    if (archive.IsStoring()) {
        archive.WriteInt32(FlossCount());
        for (CFlossColor &floss : flosses) {
            archive.WriteString(floss.brandName);
            archive.WriteString(floss.brandPath);
            archive.WriteString(floss.name);
            archive.WriteInt32(floss.number);
            archive.WriteInt32(floss.symbol);
            archive.WriteUInt8(floss.red);
            archive.WriteUInt8(floss.green);
            archive.WriteUInt8(floss.blue);
        }
        return;
    }
    ReadFlossListEntries(archive);
}

void CStitchParams::ReadFlossListEntries(Archive &archive) {
    // A count of 100 means that at least 1400 bytes must follow, which is checked before memory is
    // reserved.
    const int32_t count = CheckedFlossCount(archive.ReadInt32());
    // Each entry takes at least three empty strings, two int32 and three bytes.
    archive.Require(static_cast<uint64_t>(count) * (3 + 8 + 3));
    // Read into a local list first, so an exception halfway leaves flosses unchanged.
    FlossArray read;
    read.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        CFlossColor floss;
        floss.brandName = archive.ReadString();
        floss.brandPath = archive.ReadString();
        floss.name = archive.ReadString();
        floss.number = archive.ReadInt32();
        floss.symbol = archive.ReadInt32();
        floss.red = archive.ReadUInt8();
        floss.green = archive.ReadUInt8();
        floss.blue = archive.ReadUInt8();
        read.push_back(std::move(floss));
    }
    flosses = std::move(read);
    // An empty list leaves the flag as it was.
    if (count > 0)
        flossesChosen = 1;
}

void CStitchParams::Serialize(Archive &archive) {
    if (archive.IsStoring()) {
        archive.WriteInt32(FlossCount());
        archive.WriteInt32(wantedColors);
        SerializeColors(archive);
        archive.WriteInt32(stitchKind);
        archive.WriteInt32(canvasKind);
        // Only the base name is stored, so the record does not depend on the folders of this
        // machine.
        archive.WriteString(StoredBrandName(brandPath));
        WriteColour(archive, canvasColor);
        WriteColour(archive, holeColor);
        for (int32_t value : {canvasWidth, canvasHeight, fabricAcross, fabricDown, reserved2})
            archive.WriteInt32(value);
        for (int32_t margin : margins)
            archive.WriteInt32(margin);
        archive.WriteInt32(currentFloss);
        archive.WriteInt32(currentBrandFloss);
        archive.WriteInt32(drawStitch);
        return;
    }
    archive.ReadInt32(); // the count is repeated by the floss list
    wantedColors = archive.ReadInt32();
    ReadFlossListEntries(archive);
    ReadCommonRecordTail(archive, true);
    brandPath = ResolveStoredBrand(brandPath, QStringLiteral(".DAT"));
    // Comes last because it uses the flosses and colours just read.
    BuildStitchBitmaps();
}

void CStitchParams::LoadFormat30(Archive &archive) {
    // Discarded: ReadFlossListEntries reads the count it goes by.
    archive.ReadInt32();
    wantedColors = archive.ReadInt32();
    ReadFlossListEntries(archive);
    ReadCommonRecordTail(archive, true);
    brandPath = ResolveStoredBrand(brandPath, QStringLiteral(".OLD3"));
    BuildStitchBitmaps();
}

void CStitchParams::LoadFormat20(Archive &archive) {
    const int32_t count = CheckedFlossCount(archive.ReadInt32());
    wantedColors = archive.ReadInt32();
    // The palette and the index table fill 256 entries in the record whatever the count; with a
    // count of 40 the other 216 are read to reach the next field and then ignored.
    std::array<uint8_t, kOldPaletteBytes> palette{};
    archive.ReadBytes(palette);
    std::array<int, 256> brandIndex{};
    for (int &index : brandIndex)
        index = archive.ReadInt32();
    ReadCommonRecordTail(archive, false);
    // SetColorsFromPalette opens brandPath, so the name is resolved before that call.
    brandPath = ResolveStoredBrand(brandPath, QStringLiteral(".OLD2"));
    flossesChosen = 1;
    BuildStitchBitmaps();
    SetColorsFromPalette(count, palette.data(), brandIndex.data());
}

// Fields 4-15 of the record; the brand path holds the stored name until the caller resolves it.
void CStitchParams::ReadCommonRecordTail(Archive &archive, bool withHoleColour) {
    stitchKind = archive.ReadInt32();
    canvasKind = archive.ReadInt32();
    brandPath = archive.ReadString();
    canvasColor = ReadColour(archive);
    // Without it holeColor keeps its present value.
    if (withHoleColour)
        holeColor = ReadColour(archive);
    canvasWidth = archive.ReadInt32();
    canvasHeight = archive.ReadInt32();
    fabricAcross = archive.ReadInt32();
    fabricDown = archive.ReadInt32();
    if (fabricAcross <= 0 || fabricDown <= 0)
        Archive::Fail(ArchiveException::BadFormat, "fabric count must be positive");
    reserved2 = archive.ReadInt32();
    for (int32_t &margin : margins)
        margin = archive.ReadInt32();
    currentFloss = archive.ReadInt32();
    currentBrandFloss = archive.ReadInt32();
    drawStitch = archive.ReadInt32();
}

// Makes full flosses from a palette of 4-byte entries and a brand index for each. Both arrays need
// at least count entries.
void CStitchParams::SetColorsFromPalette(int count, const uint8_t *rgb4, const int *brandIndex) {
    count = std::clamp(count, 0, kMaxFlosses);
    // Old projects name brand files that are no longer shipped: their colours are kept.
    FlossArray brandFlosses;
    QString brandName;
    // If CFlossBrand throws a FileException, brandFlosses stays empty, so each index below fails
    // the range test and the flosses get no name from the brand.
    try {
        const CFlossBrand brand(brandPath);
        brandFlosses = brand.Flosses();
        brandName = brand.Name();
    } catch (const FileException &) {
    }
    flosses.clear();
    for (int i = 0; i < count; ++i) {
        CFlossColor floss;
        floss.red = rgb4[4 * i];
        floss.green = rgb4[4 * i + 1];
        floss.blue = rgb4[4 * i + 2];
        floss.brandName = brandName;
        floss.brandPath = brandPath;
        // Symbols are numbered by position, as the palette brings none.
        floss.symbol = i;
        // -1 marks a floss not found in the brand; index 500 in a brand of 400 leaves it so.
        floss.number = -1;
        const int index = brandIndex[i];
        if (index >= 0 && static_cast<size_t>(index) < brandFlosses.size()) {
            floss.name = brandFlosses[static_cast<size_t>(index)].name;
            floss.number = brandFlosses[static_cast<size_t>(index)].number;
        }
        flosses.push_back(std::move(floss));
    }
}

// Returns 1 on success and 0 on any failure; exceptions do not leave it.
int CStitchParams::SerializeColorSetFile(int load, const QString &path) {
    try {
        if (load) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return 0;
            Archive archive(file, Archive::Load);
            flosses.clear();
            SerializeColors(archive);
            return 1;
        }
        // Everything is serialized in memory first, so a failure there happens before the target
        // file is touched.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        Archive archive(buffer, Archive::Store);
        SerializeColors(archive);
        return platform::WriteFileAtomically(
                   QFile::encodeName(path).toStdString(),
                   std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))
                   ? 1
                   : 0;
    } catch (...) {
        return 0;
    }
}

} // namespace lacewyn
