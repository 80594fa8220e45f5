/*
 * Keeps one program-wide map from command ids to bitmap ids, together with the kit's fixed table
 * of such pairs. The map starts empty, and the table takes effect only once
 * RegisterKitCommandBitmaps has copied it in; until then lookups find just what was registered
 * separately.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/dialogkit/command_bitmaps.h>

#include <unordered_map>

namespace lacewyn {
namespace {

// Built on first use, so registering is possible even during static initialisation.
std::unordered_map<unsigned, unsigned> &Map() {
    static std::unordered_map<unsigned, unsigned> map;
    return map;
}

constexpr CommandBitmap kKitTable[] = {
    {kStepStart, 281},
    {kStepPicture, 252},
    {kStepSettings, 257},
    {kStepStitch, 260},
    {kStepFinish, 284},
    {kNewProject, 395},
    {kOpenProject, 301},
    {kPictureFromDisk, 170},
    {kPastePicture, 303},
    {kPictureFromScanner, 174},
    {kPictureFromCamera, 235},
    {kPictureFromOtherTwain, 178},
    {kFlossColors, 181},
    {kCanvasSettings, 184},
    {kChartSize, 186},
    {kTypeOfStitch, 192},
    {kDisplayPopup, 189},
    {32827, 298},
    {kAddText, 195},
    {kInsertPicture, 197},
    {kDrawPopup, 398},
    {kBorder, 397},
    {kClearPopup, 396},
    {kFillPopup, 400},
    {kStitchInfo, 402},
    {kViewPopup, 189},
    {kSelect, 298},
    {kRotatePopup, 232},
    {kFilterPopup, 244},
    {kSizePopup, 229},
    {kResetPicture, 241},
    {kSavePictureAs, 238},
    {kSaveProject, 403},
    {kPrintPopup, 217},
    {kPrintSetup, 220},
    {kPrintPreview, 415},
    {kExit, 338},
    {kUndo, 123},
    {kRedo, 128},
    {kContextHelpButton, 150},
    {kOptions, 320},
    {kActualSize, 336},
    {kProperties, 331},
    {kZoomIn, 332},
    {kZoomOut, 333},
    {kPickColor, 286},
};
static_assert(std::size(kKitTable) == 46);

} // namespace

void RegisterCommandBitmap(unsigned command, unsigned bitmap) {
    // A second registration of the same command replaces the first.
    Map()[command] = bitmap;
}

// An unknown command gives nullopt, which callers can tell from a real id.
std::optional<unsigned> LookupCommandBitmap(unsigned command) {
    const auto found = Map().find(command);
    return found == Map().end() ? std::nullopt : std::optional<unsigned>(found->second);
}

void ClearCommandBitmaps() {
    Map().clear();
}

std::span<const CommandBitmap> KitCommandBitmaps() {
    // The span views static data, so it stays valid and ClearCommandBitmaps doesn't affect it.
    return kKitTable;
}

// Existing entries for these commands are overwritten, so different pictures must be registered
// afterwards.
void RegisterKitCommandBitmaps() {
    for (const CommandBitmap &pair : kKitTable)
        RegisterCommandBitmap(pair.command, pair.bitmap);
}

} // namespace lacewyn
