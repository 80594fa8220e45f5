#pragma once
// The one table of the document commands' states: for every command id (or range of ids) the
// rule that enables it, the rule that checks it and whether an optional piece serves it. A rule
// is data over a CommandFacts record: the facts a command needs (all of them must hold) and what
// its check compares, so evaluating every rule of a pass reads, changes nothing, allocates
// nothing and calls nothing. Commands without a row keep the default (enabled, unchecked).
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_rule_book.h>
#include <lacewyn/commands/state/command_facts.h>
#include <lacewyn/document/doc/edit_tools.h>

#include <array>
#include <cstdint>
#include <span>

namespace lacewyn {

// The tool commands and the tool each chooses. "Stitch Info" (kStitchInfo, tool 8) and "Text"
// (kAddText, tool 19) follow the same rule but belong to the stitch-info and text commands.
struct ToolCommand {
    int id;
    int tool;
};
inline constexpr ToolCommand kToolCommands[] = {
    {kPen, TOOL_PEN},
    {kLine, TOOL_LINE},
    {kRectangle, TOOL_RECTANGLE},
    {kFilledRectangle, TOOL_FILLED_RECTANGLE},
    {kEllipse, TOOL_ELLIPSE},
    {kFilledEllipse, TOOL_FILLED_ELLIPSE},
    {kPickColor, TOOL_PICK_COLOR},
    {kBackstitch, TOOL_BACKSTITCH},
    {kShortBackstitch, TOOL_SHORT_BACKSTITCH},
    {kDoubleBackstitch, TOOL_DOUBLE_BACKSTITCH},
    {kShortDoubleBackstitch, TOOL_SHORT_DOUBLE_BACKSTITCH},
    {kChangeThread, TOOL_CHANGE_THREAD},
    {kEraser, TOOL_ERASER},
    {kBackstitchEraser, TOOL_BACKSTITCH_ERASER},
    {kFrenchKnotEraser, TOOL_KNOT_ERASER},
    {kThread, TOOL_CLEAR_THREAD},
    {kFrenchKnot, TOOL_FRENCH_KNOT},
};

constexpr uint64_t RuleBit(int n) {
    return uint64_t{1} << n;
}

// The yes-or-no facts the rules need, each one bit.
enum RuleFact : uint64_t {
    kPictureEditing = RuleBit(0),
    kNotPictureEditing = RuleBit(1),
    kChart = RuleBit(2),
    kPicture = RuleBit(3),
    kSelection = RuleBit(4),
    kChartMode = RuleBit(5), // the display mode is not the initial picture
    kFlossesChosen = RuleBit(6),
    kCurrentLayer = RuleBit(7),
    kCurrentText = RuleBit(8),  // the current layer is a text layer
    kCurrentPlain = RuleBit(9), // the current layer is not a text layer
    kCurrentVisible = RuleBit(10),
    kAboveBase = RuleBit(11),   // the current layer is above the base layer
    kCanMoveDown = RuleBit(12), // some layer, and the current one is neither the base nor the one above it
    kCanMoveUp = RuleBit(13),   // the current layer is neither the base nor the last
    kManyLayers = RuleBit(14),
    kCanUndo = RuleBit(15), // the history of the mode (picture or chart) has a step back
    kCanRedo = RuleBit(16),
    kPictureUndo = RuleBit(17),
    kSavablePicture = RuleBit(18), // picture editing: the edited picture; otherwise the picture
    kSelectable = RuleBit(19),     // chart modes: a chart; the initial picture: a picture
    kNavigable = RuleBit(20),      // a chart, a picture or an edited picture
    kNoTwainSource = RuleBit(21),
    kClipboardPattern = RuleBit(22),
    kClipboardImage = RuleBit(23),
    kMoveToolInUse = RuleBit(24), // the move tool, or no tool
    kAsDigits = RuleBit(25),
    kAsSymbols = RuleBit(26),
    kPaletteShown = RuleBit(27), // and the four bits above it, by Palette
    kDraw = kNotPictureEditing | kChartMode | kChart,
    kNever = RuleBit(63), // never holds
};

// The numbers the checks compare; kNoField is always 0, for checks that compare none.
enum RuleField : uint8_t {
    kToolField,
    kPenWidthField,
    kPenShapeField,
    kDisplayModeField,
    kDrawStitchField,
    kNoField
};
inline constexpr int kRuleFieldCount = 5;

// The facts in the form the rules read, made once per pass.
struct RuleInputs {
    uint64_t facts = 0;
    std::array<int, kRuleFieldCount + 1> fields{}; // by RuleField
};
__attribute__((visibility("default"))) RuleInputs RuleInputsOf(const CommandFacts &facts);

struct CommandRule {
    enum class Check : uint8_t {
        Never,
        Facts, // checked when every fact of checkFacts holds
        Field  // checked when the field equals value, plus step for each id past the first
    };

    int first = 0;
    int last = 0;
    uint64_t needs = 0; // enabled when every one of these facts holds
    Check check = Check::Never;
    RuleField field = kToolField;
    int value = 0;
    int step = 0;
    uint64_t checkFacts = 0;
    bool served = false; // an optional piece serves the command: its row brings the gate
};

// Every row by id: each id from the first row's to the last row's holds its row's place plus one
// (0: no row), so an update pass finds each command's row with one read.
struct CommandRuleIndex {
    std::span<const CommandRule> rules; // ordered by id, ranges not overlapping
    int first = 0;
    std::span<const uint16_t> rowOfId;

    const CommandRule *Find(int id) const {
        const int64_t offset = int64_t{id} - first;
        if (offset < 0 || offset >= static_cast<int64_t>(rowOfId.size()))
            return nullptr;
        const uint16_t row = rowOfId[static_cast<size_t>(offset)];
        return row ? &rules[row - 1u] : nullptr;
    }
};

__attribute__((visibility("default"))) const CommandRuleIndex &DocumentCommandRuleIndex();

inline std::span<const CommandRule> DocumentCommandRules() {
    return DocumentCommandRuleIndex().rules;
}
// The row covering id; null when there is none.
inline const CommandRule *FindDocumentCommandRule(int id) {
    return DocumentCommandRuleIndex().Find(id);
}
// What one id's answer needs of its row, worked out once: the answer is then a few comparisons
// over the pass's inputs, with no branch and no look-up, whatever kind of check the row has.
struct CommandRulePlan {
    uint64_t needs = 0;
    uint64_t checkFacts = kNever; // all of them hold when checked (none for a field check)
    int value = 0;                // the field's value when checked (0 of kNoField for a facts check)
    RuleField field = kNoField;
    uint8_t fixedBits = 0; // the answer's covered, checkable and needsService bits

    // The plan of id under its row (null: none).
    static CommandRulePlan Of(const CommandRule *rule, int id) {
        if (!rule)
            return {};
        CommandRulePlan plan{.needs = rule->needs};
        plan.fixedBits = CommandRuleAnswer{.covered = true,
                                           .checkable = rule->check != CommandRule::Check::Never,
                                           .needsService = rule->served}
                             .Bits() &
                         ~CommandRuleAnswer::kEnabled;
        if (rule->check == CommandRule::Check::Facts) {
            plan.checkFacts = rule->checkFacts;
        } else if (rule->check == CommandRule::Check::Field) {
            plan.checkFacts = 0;
            plan.field = rule->field;
            plan.value = rule->value + (id - rule->first) * rule->step;
        }
        return plan;
    }
    CommandRuleAnswer Answer(const RuleInputs &in) const {
        const bool enabled = (in.facts & needs) == needs;
        const bool checked = ((in.facts & checkFacts) == checkFacts) & (in.fields[field] == value);
        return CommandRuleAnswer::FromBits(static_cast<uint8_t>(
            fixedBits | enabled * CommandRuleAnswer::kEnabled | checked * CommandRuleAnswer::kChecked));
    }
};

// The row's answer for id; an uncovered answer without a row.
inline CommandRuleAnswer AnswerCommandRule(const CommandRule *rule, const RuleInputs &in, int id) {
    return CommandRulePlan::Of(rule, id).Answer(in);
}
inline CommandRuleAnswer AnswerCommandRule(const CommandRule *rule, const CommandFacts &facts, int id) {
    return AnswerCommandRule(rule, RuleInputsOf(facts), id);
}

} // namespace lacewyn
