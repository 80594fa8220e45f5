#pragma once
// The ten selection tools with their codes, default fragment types and cursor families, and the
// rules that turn a selection mode and the held keys into combination flags, a cursor name and a
// fragment combination code.
#include <kvfrg/kvfrg.h>

#include <array>
#include <string>
#include <string_view>

namespace kvapi::selection {

enum ToolCode : int {
    kToolNone = 0,
    kToolRect = 1,
    kToolText = 2,
    kToolEllipse = 3,
    kToolLine = 5,
    kToolPolygon = 6,
    kToolWand = 7,
    kToolPen = 8,
    kToolArtText = 9,
    kToolSmartSelect = 10,
};

struct SelectionToolEntry {
    const char *name;
    int textId; // the description's id in the library's strings
    int code;   // kToolNone for "Area_Whole", which is an action
};

inline constexpr int kSelectionToolCount = 10;
inline constexpr int kSelectionTextSize = 52;
inline constexpr char kWholeToolName[] = "Area_Whole";

const std::array<SelectionToolEntry, kSelectionToolCount> &SelectionTools();
// The entry of name, or null.
const SelectionToolEntry *FindSelectionTool(std::string_view name);
// The name of a tool code; null for kToolNone and unknown codes.
const char *ToolNameOf(int code);

// The fragment type the tool makes by default; -1 for kToolNone.
int DefaultFragmentType(int code, bool penIsEllipse);

enum class CursorFamily : int { Rect, Ellipse, Line, HvLine, Polygon, Pen, Wand, Text, SmartSelect };
inline constexpr int kCursorFamilyCount = 9;

// The family of a tool code; Rect for kToolNone.
CursorFamily FamilyOf(int code, bool lineIsHorizontalVertical);

// Bits 0..2: Shift, Ctrl, Alt of the event being dispatched.
int HeldKeyFlags();
// The flags a click uses: 1 without a selection; else fixed by modes 2..6, the keys in modes 0
// and 1 (and any other value).
int ClickFlags(int mode, int keyFlags, bool selectionExists);

// The cursor name of a family for flags 0..7 ("RECT", "RECT_ADD", ...).
std::string CursorName(CursorFamily family, int flags);
// The combination code of flags 0..7: 0, 14, 2, 6, 8, 14, 4, 6.
BITOP CombinationCode(int flags);

// The style-manager page of a tool name (null for none).
int StylePageOf(const char *name);

} // namespace kvapi::selection
