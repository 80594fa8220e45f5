#pragma once
// The parameters of one pattern: its flosses (the array every stitch indexes), brand, canvas,
// margins, current floss and drawing options, and the small bitmaps every chart cell is drawn
// from. New objects take their values from the SETTINGS and TEXT profile sections.
#include <lacewyn/document/model/floss_color.h>

#include <kvwa/kvwa.h>

#include <array>
#include <cstdint>
#include <memory>

namespace lacewyn {

class Archive;

// The floss array never holds more entries than a cell byte can index.
inline constexpr int kMaxFlosses = 256;
inline constexpr int kFlossBitmapBytes = 40 + 256 * 4;
inline constexpr int kCellBitmapBytes = 40 + 256 * 4 + 256;
inline constexpr int kMaskSlots = 64;

struct StitchBitmaps {
    std::array<std::array<uint8_t, kFlossBitmapBytes>, kMaxFlosses> flossBitmaps{};
    std::array<uint8_t, kCellBitmapBytes> canvasTexture{};
    std::array<std::array<uint8_t, 256>, kMaskSlots> masks{};
    // Taken afresh by every build, so images made from these bitmaps can be kept until it changes.
    uint64_t generation = 0;
};

// A number never handed out before in this process.
uint64_t NextChartGeneration();

// Whether a missing brand file is an error (FileException) or leaves the brand path empty.
enum class BrandSearch { Required, Optional };

class CStitchParams {
public:
    // Reads the settings and finds the brand file; throws FileException when no brand exists.
    CStitchParams() : CStitchParams(BrandSearch::Required) {}
    explicit CStitchParams(BrandSearch search);
    CStitchParams(const CStitchParams &other);
    // The pattern's fields without the cell bitmaps, for a copy that is only read back (the chart
    // history's): Bitmaps() may not be asked for before BuildStitchBitmaps.
    struct WithoutBitmaps {};
    CStitchParams(const CStitchParams &other, WithoutBitmaps);
    CStitchParams &operator=(const CStitchParams &other);
    bool operator==(const CStitchParams &other) const;

    void ReadSettings();
    void WriteSettings() const;
    void BuildStitchBitmaps();

    static constexpr char kClassName[] = "CStitchParams";
    void Serialize(Archive &archive);
    void LoadFormat20(Archive &archive);
    void LoadFormat30(Archive &archive);
    void SerializeColors(Archive &archive);
    // load 1 reads, 0 writes a palette file; 1 on success, 0 on any error.
    int SerializeColorSetFile(int load, const QString &path);

    void SetColorsFromPalette(int count, const uint8_t *rgb4, const int *brandIndex);
    void GetPaletteRGB(uint8_t *out) const;
    // brandIndex[i]: the brand position of floss i. Answers the current brand floss.
    int SyncCurrentColor(const int *brandIndex);
    void SortSymbolsByLightness();

    // Automatic choice of flosses from the current brand (wanted is clamped to 1-256).
    void ChooseColorsForPicture(int wanted, const KvWA2000::ReadWA *picture);
    void ChooseColorsForBrand(int wanted);
    void MatchPaletteToBrand(int count, uint8_t *rgb4);
    static void SortPaletteByBrightness(uint8_t *rgb4, int count);

    int FlossCount() const { return static_cast<int>(flosses.size()); }
    const StitchBitmaps &Bitmaps() const { return *bitmaps_; }

    int32_t oldFormat = 0;
    int32_t reserved1 = 0;
    int32_t flossesChosen = 0;
    int32_t wantedColors = 32;
    FlossArray flosses;
    int32_t stitchKind = 0;
    int32_t canvasKind = 4;
    QString brandPath;
    std::array<uint8_t, 3> canvasColor{255, 232, 196};
    std::array<uint8_t, 3> holeColor{127, 127, 127};
    int32_t canvasWidth = 200;
    int32_t canvasHeight = 200;
    int32_t fabricAcross = 552;
    int32_t fabricDown = 552;
    int32_t reserved2 = 0;
    std::array<int32_t, 4> margins{1, 1, 1, 1}; // left, top, right, bottom
    int32_t currentFloss = 0;
    int32_t drawStitch = 0;
    int32_t currentBrandFloss = -1;
    int32_t penWidth = 1;
    int32_t penShape = 1;
    int32_t smoothText = 1;
    int32_t filledText = 1;
    int32_t backstitchText = 0;

private:
    void CopyPatternFields(const CStitchParams &other);
    void FillDefaultFlosses();
    void FindBrandFile(BrandSearch search);
    void ReadCommonRecordTail(Archive &archive, bool withHoleColour);
    void ReadFlossListEntries(Archive &archive);

    std::unique_ptr<StitchBitmaps> bitmaps_ = std::make_unique<StitchBitmaps>();
};

// The picture the choice counts: reduced to 320 x 240 (240 x 320 when not wider than high) when
// it is larger both ways, else the picture itself.
KvWA2000::CPtr<KvWA2000::ReadWA> PictureForCounting(const KvWA2000::ReadWA &picture);

// A brand named by a stored file name: the bare name (no folders, no "..") with ext, looked up
// without regard to case in the brand folder, the per-user data folder and the program folder;
// the program folder's spelling when none has it.
QString ResolveStoredBrand(const QString &storedName, const QString &ext);
// The stored form of a brand path: its file name without folder and extension.
QString StoredBrandName(const QString &brandPath);

} // namespace lacewyn
