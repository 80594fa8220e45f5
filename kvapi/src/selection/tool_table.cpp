/*
 * Translates between the selection tools' names, codes, fragment types, cursors and combination
 * codes with constant tables and switches. For a click, HeldKeyFlags gives three key bits and
 * ClickFlags lets the selection mode override them. The resulting flags index both CursorName and
 * CombinationCode, so the cursor shown and the operation carried out agree.
 */
#include "tool_table.h"

#include <platform/win32/events.h>

#include <algorithm>

namespace kvapi::selection {
namespace {

// Searched by name and by code, so both must stay unique. The rows must number
// kSelectionToolCount: a missing one would be filled with zeroes and have a null name.
constexpr std::array<SelectionToolEntry, kSelectionToolCount> kSelectionToolTable{{
    {kWholeToolName, 188, kToolNone},
    {"Area_Rect", 189, kToolRect},
    {"Area_Text", 190, kToolText},
    {"Area_Ellipse", 191, kToolEllipse},
    {"Area_Line", 192, kToolLine},
    {"Area_Poly", 193, kToolPolygon},
    {"Area_Wand", 194, kToolWand},
    {"Area_Pen", 195, kToolPen},
    {"Area_NewText", 196, kToolArtText},
    {"Area_SmartS", 197, kToolSmartSelect},
}};

struct FamilyNames {
    const char *plain;
    const char *prefix;
};

// Indexed by the value of CursorFamily, so the rows must keep the order of that enum.
constexpr std::array<FamilyNames, kCursorFamilyCount> kFamilyNames{{
    {"RECT", "RECT"},
    {"ELLIPSE", "ELPS"},
    {"LINE", "LINE"},
    {"HVLINE", "HVLN"},
    {"POLYGON", "POLY"},
    {"PEN", "PEN"},
    {"WAND", "WAND"},
    {"TEXT", "TEXT"},
    {"SS", "SS"},
}};

// Indexed by the flags: 1 Shift, 2 Ctrl, 4 Alt. 5 repeats the suffix of 1, and 7 that of 3.
constexpr std::array<const char *, 8> kFlagSuffixes{"",      "_ADD", "_SUB",  "_XOR",
                                                    "_CLIP", "_ADD", "_RSUB", "_XOR"};
// Runs parallel to kFlagSuffixes; change both together.
constexpr std::array<BITOP, 8> kFlagCodes{0, 14, 2, 6, 8, 14, 4, 6};

} // namespace

const std::array<SelectionToolEntry, kSelectionToolCount> &SelectionTools() {
    return kSelectionToolTable;
}

const SelectionToolEntry *FindSelectionTool(std::string_view name) {
    const auto found = std::ranges::find(kSelectionToolTable, name, &SelectionToolEntry::name);
    return found == kSelectionToolTable.end() ? nullptr : &*found;
}

const char *ToolNameOf(int code) {
    // The table has a row with kToolNone, so without this test the search would answer
    // "Area_Whole".
    if (code == kToolNone)
        return nullptr;
    const auto found = std::ranges::find(kSelectionToolTable, code, &SelectionToolEntry::code);
    return found == kSelectionToolTable.end() ? nullptr : found->name;
}

int DefaultFragmentType(int code, bool penIsEllipse) {
    switch (code) {
    case kToolRect:
        return FRG_RECT;
    case kToolText:
        return FRG_TEXT;
    case kToolEllipse:
        return FRG_ELLIPSE;
    case kToolLine:
        return FRG_LINE;
    case kToolPolygon:
    case kToolSmartSelect:
        return FRG_POLYGON;
    case kToolWand:
    case kToolArtText:
        return FRG_MASK;
    case kToolPen:
        return penIsEllipse ? FRG_ELLIPSE : FRG_RECT;
    default:
        return -1;
    }
}

CursorFamily FamilyOf(int code, bool lineIsHorizontalVertical) {
    switch (code) {
    case kToolText:
    case kToolArtText:
        return CursorFamily::Text;
    case kToolEllipse:
        return CursorFamily::Ellipse;
    case kToolLine:
        return lineIsHorizontalVertical ? CursorFamily::HvLine : CursorFamily::Line;
    case kToolPolygon:
        return CursorFamily::Polygon;
    case kToolWand:
        return CursorFamily::Wand;
    case kToolPen:
        return CursorFamily::Pen;
    case kToolSmartSelect:
        return CursorFamily::SmartSelect;
    default:
        return CursorFamily::Rect;
    }
}

int HeldKeyFlags() {
    int flags = 0;
    // The high bit of the state means the key is down, which makes the short negative; the low bit
    // is ignored.
    if (platform::win32::GetAsyncKeyState(VK_SHIFT) < 0)
        flags |= 1;
    if (platform::win32::GetAsyncKeyState(VK_CONTROL) < 0)
        flags |= 2;
    if (platform::win32::GetAsyncKeyState(VK_MENU) < 0)
        flags |= 4;
    return flags;
}

// For example, mode 5 gives 6 whatever keys are held, hence "_RSUB" and code 4; mode 6 gives 3,
// hence "_XOR" and code 6.
int ClickFlags(int mode, int keyFlags, bool selectionExists) {
    if (!selectionExists)
        return 1;
    switch (mode) {
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 4;
    case 5:
        return 6;
    case 6:
        return 3;
    default:
        return keyFlags & 7;
    }
}

// The ellipse is "ELLIPSE" with flags 0 but "ELPS_CLIP" with flags 4, since the suffixed names use
// the prefix column.
std::string CursorName(CursorFamily family, int flags) {
    const FamilyNames &names = kFamilyNames[static_cast<size_t>(family)];
    const int index = flags & 7;
    return index == 0 ? std::string(names.plain) : std::string(names.prefix) + kFlagSuffixes[size_t(index)];
}

BITOP CombinationCode(int flags) {
    return kFlagCodes[static_cast<size_t>(flags & 7)];
}

// Null counts as an empty name and gets page 2, as do the rectangle, text, ellipse and polygon
// tools.
int StylePageOf(const char *name) {
    const std::string_view tool = name ? name : "";
    if (tool == "Area_Line")
        return 1;
    if (tool == "Area_Wand")
        return 3;
    if (tool == "Area_Pen")
        return 0;
    if (tool == "Area_NewText")
        return 4;
    if (tool == "Area_SmartS")
        return 5;
    return 2;
}

} // namespace kvapi::selection
