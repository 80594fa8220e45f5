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
        for (size_t i = 1; i < rows_.size(); ++i)
            if (rows_[i].first <= rows_[i - 1].last)
                throw std::logic_error("command " + std::to_string(rows_[i].first) + " has two state rules");
        return std::move(rows_);
    }

private:
    std::vector<CommandRule> rows_;
};

constexpr bool kServed = true;
constexpr uint64_t kAlways = 0;

std::vector<CommandRule> BuildRules() {
    RuleBuilder b;
    // Drawing tools, checked while their tool is in use: Move Layers (also with no tool), Pen,
    // Line, Rectangle, Filled Rectangle, Ellipse, Filled Ellipse, Pick Color, Backstitch, Short,
    // Double and Short Double Backstitch, Eraser, Back Stitch and French Knot erasers, French
    // Knot, Text.
    b.Ids({33138}, kDraw, ByFacts(kMoveToolInUse));
    b.Valued({{32840, 1},
              {32841, 2},
              {32842, 3},
              {33112, 4},
              {32843, 5},
              {33113, 6},
              {32849, 7},
              {32886, 9},
              {33115, 10},
              {33114, 11},
              {33116, 12},
              {32892, 14},
              {32893, 15},
              {33119, 16},
              {33118, 18},
              {32828, 19}},
             kDraw, ByField(kToolField));
    b.Valued({{32888, 13}}, kChart | kNotPictureEditing, ByField(kToolField));    // Change Thread
    b.Valued({{32897, 17}}, kChart, ByField(kToolField));                         // Thread
    b.Valued({{33133, 20}}, kCurrentPlain | kDraw, ByField(kToolField), kServed); // Motif Brush
    // Clear, Draw, Fill, Stitch Info, Insert Project, Select Type; Insert Picture.
    b.Ids({32831, 32830, 32832, 32850, 33059, 32839}, kDraw);
    b.Ids({32829}, kDraw, kNever, kServed);
    b.Ids({57634, 57635}, kDraw | kSelection); // Copy, Cut
    // Paste centres the piece when there is no selection, so it does not need one.
    b.Ids({57637}, kDraw | kClipboardPattern);
    b.Ids({32784}, kClipboardImage); // Paste Picture
    // Prepare, Floss Colors, Type of Stitch, Size, Canvas.
    b.Ids({32857, 32820, 32837, 32823, 32821}, kNotPictureEditing);
    b.Ids({33135}, kChart | kNotPictureEditing, kNever, kServed);        // Border
    b.Ids({33127}, kChart | kNotPictureEditing);                         // Object/layer
    b.Ids({32838, 33055}, kFlossesChosen | kNotPictureEditing | kChart); // Select Color, the symbol button
    b.Ids({33060}, kFlossesChosen);                                      // Sort Symbols by Lightness
    // Crop, Darker, Filter, Flips, Rotations, Contrast, Lighter, Resize, Sharpen, Smart Tune,
    // Smooth; Posterize, Reduce Colors: each served by its own picture operation.
    b.Row(32800, 32817, 0, kPictureEditing, kNever, kServed);
    b.Ids({32884, 32885}, kPictureEditing, kNever, kServed);
    b.Ids({32856}, kPictureEditing);                    // Finish Picture Editing
    b.Ids({33098}, kPicture, ByFacts(kPictureEditing)); // the Edit initial image button
    b.Ids({32855}, kPicture | kNotPictureEditing);      // Start Editing
    b.Ids({33053, 33126}, kPicture);                    // Remove Picture, Converting Options
    b.Ids({57643}, kCanUndo);
    b.Ids({57644}, kCanRedo);
    b.Ids({32818}, kPictureEditing | kPictureUndo);   // Reset
    b.Ids({32844}, kSavablePicture, kNever, kServed); // Save Picture As
    b.Ids({32781}, kSelectable);                      // Select All
    b.Ids({32783, 32782}, kSelection);                // Select Invert, Select None
    // Selections in picture-editing mode are in picture pixels: never apply them to chart cells.
    b.Ids({32887}, kSelection | kNotPictureEditing);                  // Fill Selection
    b.Ids({33132}, kSelection | kNotPictureEditing, kNever, kServed); // Selection by Blackwork
    b.Ids({32891}, kChart | kSelection | kChartMode);                 // Clear Selection
    b.Ids({33176, 33177}, kSelection | kChart | kNotPictureEditing, kNever, kServed); // Save Selection As
    b.Ids({33128, 33129}, kSelection | kChart | kNotPictureEditing);                  // Via Copy, Via Cut
    // Scanner, Digital Camera, the TWAIN button, TWAIN.
    b.Ids({32793, 32859, 32860, 32858}, kNoTwainSource, kNever, kServed);
    // Print, Print Preview, Print Color Key to File, print Stitch Pattern and Color Key.
    b.Ids({57607, 57609, 33063, 32779, 32775}, kChart);
    b.Ids({33190, 33062}, kChart | kChartMode);                           // Publish to PDF, Print to File
    b.Ids({33130}, kManyLayers | kNotPictureEditing | kChart);            // Flatten Image
    b.Ids({33125}, kCurrentText);                                         // Convert text object
    b.Ids({33121}, kAboveBase);                                           // Delete object/layer
    b.Ids({33124}, kCanMoveDown);                                         // Object/layer Down
    b.Ids({33123}, kCanMoveUp);                                           // Object/layer Up
    b.Ids({33131}, kCurrentLayer | kNotPictureEditing | kChart);          // Duplicate
    b.Ids({33136, 33137}, kCurrentPlain, kNever, kServed);                // object Resize, Rotate
    b.Ids({33122}, kAboveBase, ByFacts(kCurrentVisible));                 // Show/hide object/layer
    b.Row(32870, 32879, 1, kAlways, ByField(kPenWidthField, 1));          // pen widths 1 to 10
    b.Valued({{32880, 1}, {32881, 0}}, kAlways, ByField(kPenShapeField)); // Round, Square
    b.Ids({32894}, kAlways, ByFacts(kAsDigits));
    b.Ids({32895}, kAlways, ByFacts(kAsSymbols));
    b.Ids({32867}, kAlways);                                      // Properties
    b.Valued({{32834, 0}}, kPicture, ByField(kDisplayModeField)); // Initial Picture
    // Symbol Chart, Stitch Pattern, Color Blocks, Color Blocks + Symbols.
    b.Valued({{32836, 1}, {32835, 2}, {32869, 3}, {33056, 4}}, kNotPictureEditing,
             ByField(kDisplayModeField));
    b.Ids({32889}, kChart, ByFacts(Shown(Palette::Colors)));
    b.Ids({32890}, kChart, ByFacts(Shown(Palette::StitchTypes)));
    b.Ids({33110}, kChart, ByFacts(Shown(Palette::Tools)));
    b.Ids({33117}, kChart, ByFacts(Shown(Palette::Layers)));
    b.Ids({32896}, kNavigable, ByFacts(Shown(Palette::Navigator)));
    b.Row(33141, 33165, 0, kAlways, ByField(kDrawStitchField, 1)); // the stitch-type bar
    // No rule of their own, but served by optional pieces: Disk, Wizard, ContinueWizard.
    b.Ids({32771, 32883, 33109}, kAlways, kNever, kServed);
    return std::move(b).Sorted();
}

struct DocumentRules {
    DocumentRules() : rules(BuildRules()) {
        index.rules = rules;
        index.first = rules.front().first;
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
    uint64_t facts = When(p, kPictureEditing) | When(!p, kNotPictureEditing) | When(f.chart, kChart) |
                     When(f.picture, kPicture) | When(f.selection, kSelection) |
                     When(f.displayMode != 0, kChartMode) | When(f.flossesChosen, kFlossesChosen) |
                     When(layer, kCurrentLayer) | When(layer && f.currentIsText, kCurrentText) |
                     When(layer && !f.currentIsText, kCurrentPlain) |
                     When(layer && f.currentVisible, kCurrentVisible) | When(f.currentLayer > 0, kAboveBase) |
                     When(f.layerCount > 0 && f.currentLayer != 0 && f.currentLayer != 1, kCanMoveDown) |
                     When(f.currentLayer != 0 && f.currentLayer != f.layerCount - 1, kCanMoveUp) |
                     When(f.layerCount > 1, kManyLayers) | When(p ? f.pictureUndo : f.chartUndo, kCanUndo) |
                     When(p ? f.pictureRedo : f.chartRedo, kCanRedo) | When(f.pictureUndo, kPictureUndo) |
                     When(p ? f.editedPicture : f.picture, kSavablePicture) |
                     When(f.displayMode != 0 ? f.chart : f.picture, kSelectable) |
                     When(f.chart || f.picture || f.editedPicture, kNavigable) |
                     When(!f.twainSourceEnabled, kNoTwainSource) |
                     When(f.clipboardPattern, kClipboardPattern) | When(f.clipboardImage, kClipboardImage) |
                     When(IsNeutralTool(f.tool), kMoveToolInUse) |
                     When(f.asDigits, kAsDigits) | When(!f.asDigits, kAsSymbols);
    for (int palette = 0; palette < kPaletteCount; ++palette)
        facts |= When(f.paletteShown[static_cast<size_t>(palette)], Shown(static_cast<Palette>(palette)));
    return {.facts = facts, .fields = {f.tool, f.penWidth, f.penShape, f.displayMode, f.drawStitch}};
}

const CommandRuleIndex &DocumentCommandRuleIndex() {
    static const DocumentRules rules;
    return rules.index;
}

} // namespace lacewyn
