#pragma once
// Which menu and which bars the frame shows for a look and a document state: the pure half of
// the frame's interface update, so the table of cases is tested without widgets.
#include <map>

namespace lacewyn {

struct LookOptions {
    int winInterface = 1; // 0 the graphical look, anything else the standard one
    int menu = 1;         // graphical look: the menu bar is shown
    int graph = 1;        // graphical look: the task bar, step bar and status bar are shown
};

struct DocumentFacts {
    bool active = false; // there is a document at all
    bool chart = false;  // its stitch image exists
    bool picture = false;
    bool pictureEditing = false;
};

enum class BarChange { Show, Hide };

struct InterfacePlan {
    bool menuBar = false;
    // The look's selection item: kSelectorBarItem "Se&lector bar" or kSelect "&Select..."; the other is
    // removed.
    int selectionItem = 0;
    // Bars whose visibility the update sets; bars it leaves alone are absent.
    std::map<int, BarChange> bars;
    bool refreshColorsBar = false;
};

InterfacePlan PlanInterface(const LookOptions &look, const DocumentFacts &doc);

} // namespace lacewyn
