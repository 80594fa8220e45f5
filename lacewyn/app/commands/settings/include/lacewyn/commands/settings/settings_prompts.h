#pragma once
// The dialogs the settings, stitch and insert commands ask the user with. The program answers
// through its dialogs; tests answer directly. Every prompt answers nothing (or false) when the
// user cancels.
#include <lacewyn/document/model/floss_color.h>

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace lacewyn {

class CLacewyn40Doc;
class CStitchParams;

// "Size of canvas": sizes in stitches, fabric counts in hundredths of stitches per centimetre,
// margins left, top, right, bottom.
struct CanvasSizeRequest {
    int width = 0;
    int height = 0;
    int horzRes = 0;
    int vertRes = 0;
    std::array<int, 4> margins{};
    int units = 0; // 1 when the rulers do not count in centimetres
    int propWidth = 0;
    int propHeight = 0;
    bool hasPicture = false;
};

struct CanvasSizeAnswer {
    int width = 0;
    int height = 0;
    std::array<int, 4> margins{};
};

// "Canvas Settings": kind, fabric counts and colour (red, green, blue).
struct CanvasRequest {
    int kind = 0;
    int units = 0; // the preferred units, 0 centimetres, 1 inches
    int horzRes = 0;
    int vertRes = 0;
    std::array<uint8_t, 3> color{};
    bool operator==(const CanvasRequest &) const = default;
};

// "Symbols": the symbols other flosses use (0 to 249), the edited floss and its symbol.
struct SymbolRequest {
    static constexpr int kFlagCount = 250;
    std::array<int, kFlagCount> usedFlags{};
    int presentSymbol = -1;
    int editedFloss = -1;
};

class SettingsPrompts {
public:
    virtual ~SettingsPrompts() = default;

    // "Type of Stitch" starting at kind; the chosen kind.
    virtual std::optional<int> ChooseStitchKind(int kind) = 0;
    virtual std::optional<CanvasSizeAnswer> AskCanvasSize(const CanvasSizeRequest &request) = 0;
    // The canvas as the dialog ended (units included).
    virtual std::optional<CanvasRequest> AskCanvas(const CanvasRequest &request) = 0;
    // "Select color" on params (a copy the caller applies); listView is the colour-list view
    // setting in and the dialog's choice out. False on Cancel.
    virtual bool SelectColor(CLacewyn40Doc &doc, CStitchParams &params, int &listView) = 0;
    // "Symbols" for flosses (a copy the caller applies). False on Cancel.
    virtual bool ChooseSymbol(const SymbolRequest &request, FlossArray &flosses) = 0;
    // "Floss Colors": the dialog applies its own changes to doc. False on Cancel.
    virtual bool EditFlossColors(CLacewyn40Doc &doc, int &listView) = 0;
    virtual void ConvertingOptions(CLacewyn40Doc &doc) = 0;
    // The application's project-file prompt; empty when cancelled.
    virtual QString AskProjectFile() = 0;
};

} // namespace lacewyn
