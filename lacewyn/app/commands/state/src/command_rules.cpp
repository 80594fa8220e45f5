/*
 * Holds the table that says when document commands are enabled and checked, and turns a snapshot
 * of the document into the bits that table is written in. BuildRules enters the rows through
 * RuleBuilder, which puts them in id order and refuses overlaps; DocumentRules then keeps them
 * with an array that leads from an id to its row. RuleInputsOf works on every reading of the facts
 * instead, and a fact bit or field added for a row must be filled there too.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/state/command_rules.h>

#include <lacewyn/document/doc/edit_tools.h>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lacewyn {

namespace {

constexpr uint64_t When(bool holds, uint64_t fact) {
    return holds ? fact : 0;
}

constexpr uint64_t Shown(Palette palette) {
    // Palettes take consecutive bits from kPaletteShown upwards: the one with value 2 gets
    // kPaletteShown << 2. The kPaletteCount bits from there on must stay free of other facts.
    return kPaletteShown << static_cast<int>(palette);
}

using Check = CommandRule::Check;

// A check: never, by facts, or by a field.
struct CheckRule {
    Check kind = Check::Never;
    uint64_t facts = 0;
    RuleField field = kToolField;
    int step = 0;
};
constexpr CheckRule kNever{};
constexpr CheckRule ByFacts(uint64_t facts) {
    return {.kind = Check::Facts, .facts = facts};
}
// The field equals the row's value (plus step for each id past the row's first).
constexpr CheckRule ByField(RuleField field, int step = 0) {
    return {.kind = Check::Field, .field = field, .step = step};
}

// Takes rows in the order that suits the reader; the order by id comes at the end, in Sorted,
// which has to be the last call because it moves the rows out.
class RuleBuilder {
public:
    // One row per id.
    void Ids(std::initializer_list<int> ids, uint64_t needs, CheckRule check = kNever, bool served = false) {
        for (int id : ids)
            Row(id, id, 0, needs, check, served);
    }
    // One row per id, each with its own value (a tool, a mode, the facts of a palette).
    void Valued(std::initializer_list<std::pair<int, int>> ids, uint64_t needs, CheckRule check,
                bool served = false) {
        for (const auto &[id, value] : ids)
            Row(id, id, value, needs, check, served);
    }
    void Row(int first, int last, int value, uint64_t needs, CheckRule check, bool served = false) {
        rows_.push_back({.first = first,
                         .last = last,
                         .needs = needs,
                         .check = check.kind,
                         .field = check.field,
                         .value = value,
                         .step = check.step,
                         .checkFacts = check.facts,
                         .served = served});
    }
    std::vector<CommandRule> Sorted() && {
        std::sort(rows_.begin(), rows_.end(),
                  [](const CommandRule &a, const CommandRule &b) { return a.first < b.first; });
        // In id order, comparing neighbours is enough to find any overlap. Rows 10 to 19 and 19 to
        // 19 give 19 <= 19 and throw, as does an id entered twice, so a slip in BuildRules shows
        // on the first use of the table.
        for (size_t i = 1; i < rows_.size(); ++i)
            if (rows_[i].first <= rows_[i - 1].last)
                throw std::logic_error("command " + std::to_string(rows_[i].first) + " has two state rules");
        return std::move(rows_);
    }

private:
    std::vector<CommandRule> rows_;
};

constexpr bool kServed = true;
// No bit is asked for, so the row is enabled in every state of the document.
constexpr uint64_t kAlways = 0;

std::vector<CommandRule> BuildRules() {
    RuleBuilder b;
    // Drawing tools, checked while their tool is in use (Move Layers also with no tool).
    b.Ids({kMoveLayers}, kDraw, ByFacts(kMoveToolInUse));
    // kToolCommands must not list Move Layers, Add Text or Motif Brush, whose own rows here would
    // collide with it in Sorted.
    for (const ToolCommand &c : kToolCommands) {
        // Change Thread and Thread need the chart but no chart display mode, and Thread also
        // works while the picture is edited; the other tools draw.
        const uint64_t needs = c.id == kChangeThread ? kChart | kNotPictureEditing
                               : c.id == kThread     ? kChart
                                                     : kDraw;
        b.Valued({{c.id, c.tool}}, needs, ByField(kToolField));
    }
    b.Valued({{kAddText, TOOL_TEXT}}, kDraw, ByField(kToolField));
    b.Valued({{kMotifBrush, TOOL_MOTIF_STAMP}}, kCurrentPlain | kDraw, ByField(kToolField), kServed);
    b.Ids({kClearPopup, kDrawPopup, kFillPopup, kStitchInfo, kInsertProject, kSelectType}, kDraw);
    b.Ids({kInsertPicture}, kDraw, kNever, kServed);
    b.Ids({kCopy, kCut}, kDraw | kSelection);
    // Paste centres the piece when there is no selection, so it does not need one.
    b.Ids({kPaste}, kDraw | kClipboardPattern);
    b.Ids({kPastePicture}, kClipboardImage);
    // This holds for an empty document as well, so these work before there is a chart.
    b.Ids({kPrepare, kFlossColors, kTypeOfStitch, kChartSize, kCanvasSettings}, kNotPictureEditing);
    b.Ids({kBorder}, kChart | kNotPictureEditing, kNever, kServed);
    b.Ids({kLayerNew}, kChart | kNotPictureEditing);
    b.Ids({kSelectColor, kChangeSymbol}, kFlossesChosen | kNotPictureEditing | kChart);
    b.Ids({kSortSymbols}, kFlossesChosen);
    // The picture operations and their pop-ups: each served by its own picture operation.
    b.Row(kRotatePopup, kSizePopup, 0, kPictureEditing, kNever, kServed);
    b.Ids({kPosterize, kReduceColors}, kPictureEditing, kNever, kServed);
    b.Ids({kFinishEditing}, kPictureEditing);
    b.Ids({kEditInitialImage}, kPicture, ByFacts(kPictureEditing)); // the Edit initial image button
    b.Ids({kStartEditing}, kPicture | kNotPictureEditing);
    b.Ids({kRemovePicture, kConvertingOptions}, kPicture);
    b.Ids({kUndo}, kCanUndo);
    b.Ids({kRedo}, kCanRedo);
    // kPictureUndo tells of the picture's history whatever the mode, so the mode has to be asked
    // for beside it; kCanUndo already picks the history by mode.
    b.Ids({kResetPicture}, kPictureEditing | kPictureUndo);
    b.Ids({kSavePictureAs}, kSavablePicture, kNever, kServed);
    b.Ids({kSelectAll}, kSelectable);
    b.Ids({kSelectInvert, kSelectNone}, kSelection);
    // Selections in picture-editing mode are in picture pixels: never apply them to chart cells.
    b.Ids({kFillSelection}, kSelection | kNotPictureEditing);
    b.Ids({kSelectionByBlackwork}, kSelection | kNotPictureEditing, kNever, kServed);
    b.Ids({kClearSelection}, kChart | kSelection | kChartMode);
    b.Ids({kSaveAsBlackwork, kSaveAsMotif}, kSelection | kChart | kNotPictureEditing, kNever, kServed);
    b.Ids({kLayerViaCopy, kLayerViaCut}, kSelection | kChart | kNotPictureEditing);
    b.Ids({kPictureFromScanner, kPictureFromCamera, kPictureFromOtherTwain, kTwainSettings}, kNoTwainSource,
          kNever, kServed);
    b.Ids({kPrint, kPrintPreview, kPrintKeyToFile, kPrintStitchPattern, kPrintColorKey}, kChart);
    b.Ids({kPublishPdf, kPrintToFile}, kChart | kChartMode);
    b.Ids({kFlattenImage}, kManyLayers | kNotPictureEditing | kChart);
    b.Ids({kLayerConvertText}, kCurrentText);
    b.Ids({kLayerDelete}, kAboveBase);
    b.Ids({kLayerDown}, kCanMoveDown);
    b.Ids({kLayerUp}, kCanMoveUp);
    b.Ids({kLayerDuplicate}, kCurrentLayer | kNotPictureEditing | kChart);
    b.Ids({kLayerResize, kLayerRotate}, kCurrentPlain, kNever, kServed);
    // The check does not wait for the needs: a visible base layer is checked though the command is
    // disabled.
    b.Ids({kLayerShowHide}, kAboveBase, ByFacts(kCurrentVisible));
    // The expected value grows with the id: the fourth id, three past the first, stands for 1 + 3
    // * 1 = 4.
    b.Row(kPenWidth1, kPenWidth10, 1, kAlways, ByField(kPenWidthField, 1));
    b.Valued({{kPenRound, 1}, {kPenSquare, 0}}, kAlways, ByField(kPenShapeField));
    b.Ids({kShowAsDigits}, kAlways, ByFacts(kAsDigits));
    b.Ids({kShowAsSymbols}, kAlways, ByFacts(kAsSymbols));
    b.Ids({kProperties}, kAlways);
    b.Valued({{kInitialPicture, 0}}, kPicture, ByField(kDisplayModeField));
    b.Valued({{kSymbolChart, 1}, {kStitchPattern, 2}, {kColorBlocks, 3}, {kColorBlocksSymbols, 4}},
             kNotPictureEditing, ByField(kDisplayModeField));
    b.Ids({kViewColorPalette}, kChart, ByFacts(Shown(Palette::Colors)));
    b.Ids({kViewStitchTypePalette}, kChart, ByFacts(Shown(Palette::StitchTypes)));
    b.Ids({kViewToolsPalette}, kChart, ByFacts(Shown(Palette::Tools)));
    b.Ids({kViewLayersPalette}, kChart, ByFacts(Shown(Palette::Layers)));
    b.Ids({kViewNavigator}, kNavigable, ByFacts(Shown(Palette::Navigator)));
    b.Row(kStitchBarFirst, kStitchBarLast, 0, kAlways, ByField(kDrawStitchField, 1));
    // No rule of their own, but served by optional pieces.
    b.Ids({kPictureFromDisk, kWizard, kContinueWizard}, kAlways, kNever, kServed);
    return std::move(b).Sorted();
}

struct DocumentRules {
    DocumentRules() : rules(BuildRules()) {
        index.rules = rules;
        index.first = rules.front().first;
        // Sorted rows without overlaps put the greatest id in the last row; ids 100 to 104 give 5
        // slots. Zero stays in the slots of ids that have no row, which is why the loop stores i +
        // 1: rows 100 to 100 and 103 to 104 give 1, 0, 0, 2, 2.
        rowOfId.assign(static_cast<size_t>(rules.back().last - index.first + 1), 0);
        for (size_t i = 0; i < rules.size(); ++i)
            for (int id = rules[i].first; id <= rules[i].last; ++id)
                rowOfId[static_cast<size_t>(id - index.first)] = static_cast<uint16_t>(i + 1);
        index.rowOfId = rowOfId;
    }
    std::vector<CommandRule> rules;
    std::vector<uint16_t> rowOfId;
    CommandRuleIndex index;
};

} // namespace

RuleInputs RuleInputsOf(const CommandFacts &f) {
    const bool p = f.pictureEditing, layer = f.HasCurrentLayer();
    // Layers count from the base at 0. With three layers and index 1 current, kCanMoveDown is off,
    // as 1 is excluded, and kCanMoveUp is on, as 1 is not the last index 2. With index -1, for no
    // current layer, both are on. Undo and redo follow the picture's history while it is edited
    // and the chart's otherwise.
    uint64_t facts =
        When(p, kPictureEditing) | When(!p, kNotPictureEditing) | When(f.chart, kChart) |
        When(f.picture, kPicture) | When(f.selection, kSelection) | When(f.displayMode != 0, kChartMode) |
        When(f.flossesChosen, kFlossesChosen) | When(layer, kCurrentLayer) |
        When(layer && f.currentIsText, kCurrentText) | When(layer && !f.currentIsText, kCurrentPlain) |
        When(layer && f.currentVisible, kCurrentVisible) | When(f.currentLayer > 0, kAboveBase) |
        When(f.layerCount > 0 && f.currentLayer != 0 && f.currentLayer != 1, kCanMoveDown) |
        When(f.currentLayer != 0 && f.currentLayer != f.layerCount - 1, kCanMoveUp) |
        When(f.layerCount > 1, kManyLayers) | When(p ? f.pictureUndo : f.chartUndo, kCanUndo) |
        When(p ? f.pictureRedo : f.chartRedo, kCanRedo) | When(f.pictureUndo, kPictureUndo) |
        When(p ? f.editedPicture : f.picture, kSavablePicture) |
        When(f.displayMode != 0 ? f.chart : f.picture, kSelectable) |
        When(f.chart || f.picture || f.editedPicture, kNavigable) |
        When(!f.twainSourceEnabled, kNoTwainSource) | When(f.clipboardPattern, kClipboardPattern) |
        When(f.clipboardImage, kClipboardImage) | When(IsNeutralTool(f.tool), kMoveToolInUse) |
        When(f.asDigits, kAsDigits) | When(!f.asDigits, kAsSymbols);
    for (int palette = 0; palette < kPaletteCount; ++palette)
        facts |= When(f.paletteShown[static_cast<size_t>(palette)], Shown(static_cast<Palette>(palette)));
    // Positional: the order has to be that of RuleField, by which the rows pick a value.
    return {.facts = facts, .fields = {f.tool, f.penWidth, f.penShape, f.displayMode, f.drawStitch}};
}

const CommandRuleIndex &DocumentCommandRuleIndex() {
    // Built on the first call, and once even with several threads; should BuildRules throw, the
    // next call tries again.
    static const DocumentRules rules;
    return rules.index;
}

} // namespace lacewyn
