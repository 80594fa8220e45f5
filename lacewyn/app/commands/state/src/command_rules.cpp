#include <lacewyn/commands/state/command_rules.h>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace lacewyn {

namespace {

using F = CommandFacts;

constexpr int kNeutralToolCode = 21;

// Enabling rules.
bool Always(const F &, int, int) {
    return true;
}
bool Draw(const F &f, int, int) {
    return f.CanDraw();
}
bool ChartNotPicture(const F &f, int, int) {
    return f.chart && !f.pictureEditing;
}
bool Chart(const F &f, int, int) {
    return f.chart;
}
bool MotifBrush(const F &f, int, int) {
    return f.HasCurrentLayer() && !f.currentIsText && f.CanDraw();
}
bool DrawAndSelection(const F &f, int, int) {
    return f.CanDraw() && f.selection;
}
// The paste centres the piece when there is no selection, so the selection is not asked for.
bool Paste(const F &f, int, int) {
    return f.CanDraw() && f.clipboardPattern;
}
bool PastePicture(const F &f, int, int) {
    return f.clipboardImage;
}
bool NotPicture(const F &f, int, int) {
    return !f.pictureEditing;
}
bool FlossesChart(const F &f, int, int) {
    return f.flossesChosen && !f.pictureEditing && f.chart;
}
bool Flosses(const F &f, int, int) {
    return f.flossesChosen;
}
bool PictureEditing(const F &f, int, int) {
    return f.pictureEditing;
}
bool Picture(const F &f, int, int) {
    return f.picture;
}
bool PictureNotEditing(const F &f, int, int) {
    return f.picture && !f.pictureEditing;
}
bool Undo(const F &f, int, int) {
    return f.pictureEditing ? f.pictureUndo : f.chartUndo;
}
bool Redo(const F &f, int, int) {
    return f.pictureEditing ? f.pictureRedo : f.chartRedo;
}
bool Reset(const F &f, int, int) {
    return f.pictureEditing && f.pictureUndo;
}
bool SavePicture(const F &f, int, int) {
    return f.pictureEditing ? f.editedPicture : f.picture;
}
bool SelectAll(const F &f, int, int) {
    return f.displayMode != 0 ? f.chart : f.picture;
}
bool Selection(const F &f, int, int) {
    return f.selection;
}
// Selections in picture-editing mode are in picture pixels: never apply them to chart cells.
bool ChartSelection(const F &f, int, int) {
    return f.selection && !f.pictureEditing;
}
bool ClearSelection(const F &f, int, int) {
    return f.chart && f.selection && f.displayMode != 0;
}
bool SelectionOnChart(const F &f, int, int) {
    return f.selection && f.chart && !f.pictureEditing;
}
bool NoTwainSource(const F &f, int, int) {
    return !f.twainSourceEnabled;
}
bool ChartShown(const F &f, int, int) {
    return f.chart && f.displayMode != 0;
}
bool Flatten(const F &f, int, int) {
    return f.layerCount > 1 && !f.pictureEditing && f.chart;
}
bool TextLayer(const F &f, int, int) {
    return f.HasCurrentLayer() && f.currentIsText;
}
bool AboveBase(const F &f, int, int) {
    return f.currentLayer > 0;
}
// Enabled with no current layer (-1) among layers; the command itself does nothing then. Without
// any layer there is nothing to move.
bool LayerDown(const F &f, int, int) {
    return f.layerCount > 0 && f.currentLayer != 0 && f.currentLayer != 1;
}
bool LayerUp(const F &f, int, int) {
    return f.currentLayer != 0 && f.currentLayer != f.layerCount - 1;
}
bool Duplicate(const F &f, int, int) {
    return f.HasCurrentLayer() && !f.pictureEditing && f.chart;
}
bool ObjectLayer(const F &f, int, int) {
    return f.HasCurrentLayer() && !f.currentIsText;
}
bool Navigator(const F &f, int, int) {
    return f.chart || f.picture || f.editedPicture;
}

// Check rules.
bool IsTool(const F &f, int, int tool) {
    return f.tool == tool;
}
// The move tool is also the one in use when no tool is.
bool IsMoveTool(const F &f, int, int tool) {
    return f.tool == tool || f.tool == kNeutralToolCode;
}
bool EditingPicture(const F &f, int, int) {
    return f.pictureEditing;
}
bool LayerVisible(const F &f, int, int) {
    return f.HasCurrentLayer() && f.currentVisible;
}
bool PenWidth(const F &f, int id, int first) {
    return f.penWidth == id - first + 1;
}
bool PenShape(const F &f, int, int shape) {
    return f.penShape == shape;
}
bool AsDigits(const F &f, int, int digits) {
    return f.asDigits == (digits != 0);
}
bool DisplayMode(const F &f, int, int mode) {
    return f.displayMode == mode;
}
bool PaletteShown(const F &f, int, int palette) {
    return f.Shown(static_cast<Palette>(palette));
}
bool DrawStitch(const F &f, int id, int first) {
    return f.drawStitch == id - first;
}

constexpr int Pal(Palette palette) {
    return static_cast<int>(palette);
}

class RuleBuilder {
public:
    // One row per id.
    void Ids(std::initializer_list<int> ids, CommandRule::Predicate enabled,
             CommandRule::Predicate checked = nullptr, bool served = false) {
        for (int id : ids)
            Row(id, id, 0, enabled, checked, served);
    }
    // One row per id with the row's own number.
    void Valued(std::initializer_list<std::pair<int, int>> ids, CommandRule::Predicate enabled,
                CommandRule::Predicate checked, bool served = false) {
        for (const auto &[id, value] : ids)
            Row(id, id, value, enabled, checked, served);
    }
    void Row(int first, int last, int value, CommandRule::Predicate enabled, CommandRule::Predicate checked,
             bool served = false) {
        rows_.push_back({first, last, value, enabled, checked, served});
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
constexpr int kFirstPenWidth = 32870, kLastPenWidth = 32879;
constexpr int kFirstStitchKind = 33141, kLastStitchKind = 33165;
constexpr int kFirstPictureOperation = 32800, kLastPictureOperation = 32817;

std::vector<CommandRule> BuildRules() {
    RuleBuilder b;
    // Drawing tools, checked while their tool is in use: Move Layers, Pen, Line, Rectangle, Filled
    // Rectangle, Ellipse, Filled Ellipse, Pick Color, Backstitch, Short, Double and Short Double
    // Backstitch, Eraser, Back Stitch and French Knot erasers, French Knot, Text.
    b.Valued({{33138, 0}}, Draw, IsMoveTool);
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
             Draw, IsTool);
    b.Valued({{32888, 13}}, ChartNotPicture, IsTool);     // Change Thread
    b.Valued({{32897, 17}}, Chart, IsTool);               // Thread
    b.Valued({{33133, 20}}, MotifBrush, IsTool, kServed); // Motif Brush
    // Clear, Draw, Fill, Stitch Info, Insert Project, Select Type; Insert Picture.
    b.Ids({32831, 32830, 32832, 32850, 33059, 32839}, Draw);
    b.Ids({32829}, Draw, nullptr, kServed);
    b.Ids({57634, 57635}, DrawAndSelection); // Copy, Cut
    b.Ids({57637}, Paste);
    b.Ids({32784}, PastePicture);
    // Prepare, Floss Colors, Type of Stitch, Size, Canvas.
    b.Ids({32857, 32820, 32837, 32823, 32821}, NotPicture);
    b.Ids({33135}, ChartNotPicture, nullptr, kServed); // Border
    b.Ids({33127}, ChartNotPicture);                   // Object/layer
    b.Ids({32838, 33055}, FlossesChart);               // Select Color, the symbol button
    b.Ids({33060}, Flosses);                           // Sort Symbols by Lightness
    // Crop, Darker, Filter, Flips, Rotations, Contrast, Lighter, Resize, Sharpen, Smart Tune,
    // Smooth; Posterize, Reduce Colors: each served by its own picture operation.
    b.Row(kFirstPictureOperation, kLastPictureOperation, 0, PictureEditing, nullptr, kServed);
    b.Ids({32884, 32885}, PictureEditing, nullptr, kServed);
    b.Ids({32856}, PictureEditing);          // Finish Picture Editing
    b.Ids({33098}, Picture, EditingPicture); // the Edit initial image button
    b.Ids({32855}, PictureNotEditing);       // Start Editing
    b.Ids({33053, 33126}, Picture);          // Remove Picture, Converting Options
    b.Ids({57643}, Undo);
    b.Ids({57644}, Redo);
    b.Ids({32818}, Reset);
    b.Ids({32844}, SavePicture, nullptr, kServed);
    b.Ids({32781}, SelectAll);
    b.Ids({32783, 32782}, Selection);                 // Select Invert, Select None
    b.Ids({32887}, ChartSelection);                   // Fill Selection
    b.Ids({33132}, ChartSelection, nullptr, kServed); // Selection by Blackwork
    b.Ids({32891}, ClearSelection);
    b.Ids({33176, 33177}, SelectionOnChart, nullptr, kServed); // Save Selection As
    b.Ids({33128, 33129}, SelectionOnChart);                   // Via Copy, Via Cut
    // Scanner, Digital Camera, the TWAIN button, TWAIN.
    b.Ids({32793, 32859, 32860, 32858}, NoTwainSource, nullptr, kServed);
    // Print, Print Preview, Print Color Key to File, print Stitch Pattern and Color Key.
    b.Ids({57607, 57609, 33063, 32779, 32775}, Chart);
    b.Ids({33190, 33062}, ChartShown); // Publish to PDF, Print to File
    b.Ids({33130}, Flatten);
    b.Ids({33125}, TextLayer); // Convert text object
    b.Ids({33121}, AboveBase); // Delete object/layer
    b.Ids({33124}, LayerDown);
    b.Ids({33123}, LayerUp);
    b.Ids({33131}, Duplicate);
    b.Ids({33136, 33137}, ObjectLayer, nullptr, kServed); // object Resize, Rotate
    b.Ids({33122}, AboveBase, LayerVisible);              // Show/hide object/layer
    b.Row(kFirstPenWidth, kLastPenWidth, kFirstPenWidth, Always, PenWidth);
    b.Valued({{32880, 1}, {32881, 0}}, Always, PenShape); // Round, Square
    b.Valued({{32894, 1}, {32895, 0}}, Always, AsDigits); // As Digits, As Symbols
    b.Ids({32867}, Always);                               // Properties
    b.Valued({{32834, 0}}, Picture, DisplayMode);         // Initial Picture
    // Symbol Chart, Stitch Pattern, Color Blocks, Color Blocks + Symbols.
    b.Valued({{32836, 1}, {32835, 2}, {32869, 3}, {33056, 4}}, NotPicture, DisplayMode);
    b.Valued({{32889, Pal(Palette::Colors)},
              {32890, Pal(Palette::StitchTypes)},
              {33110, Pal(Palette::Tools)},
              {33117, Pal(Palette::Layers)}},
             Chart, PaletteShown);
    b.Valued({{32896, Pal(Palette::Navigator)}}, Navigator, PaletteShown);
    b.Row(kFirstStitchKind, kLastStitchKind, kFirstStitchKind, Always, DrawStitch);
    // No rule of their own, but served by optional pieces: Disk, Wizard, ContinueWizard.
    b.Ids({32771, 32883, 33109}, Always, nullptr, kServed);
    return std::move(b).Sorted();
}

const std::vector<CommandRule> &Rules() {
    static const std::vector<CommandRule> rules = BuildRules();
    return rules;
}

} // namespace

std::span<const CommandRule> DocumentCommandRules() {
    return Rules();
}

const CommandRule *FindDocumentCommandRule(int id) {
    const std::vector<CommandRule> &rules = Rules();
    const auto it = std::upper_bound(rules.begin(), rules.end(), id,
                                     [](int wanted, const CommandRule &rule) { return wanted < rule.first; });
    if (it == rules.begin())
        return nullptr;
    const CommandRule &rule = *std::prev(it);
    return id <= rule.last ? &rule : nullptr;
}

CommandRuleAnswer AnswerCommandRule(const CommandRule *rule, const CommandFacts &facts, int id) {
    if (!rule)
        return {};
    CommandRuleAnswer answer{.covered = true, .needsService = rule->served};
    answer.enabled = rule->enabled(facts, id, rule->value);
    answer.checkable = rule->checked != nullptr;
    answer.checked = answer.checkable && rule->checked(facts, id, rule->value);
    return answer;
}

} // namespace lacewyn
