#pragma once
// The document's commands that choose the editing tool and the pen, set the symbol mode and the
// canvas colour, prepare the chart, manage and change the selection, undo, redo and flatten. Their
// states come from the document commands' rule table. They work on the document, its editing
// tools and the active view, and reach the user only through the document's UI.
#include <lacewyn/commands/command_registration.h>

#include <QPoint>

#include <functional>
#include <optional>
#include <vector>

namespace lacewyn {

class CLacewyn40Doc;
class ChartTools;
class ToolView;

struct DocumentCommandState {
    bool enabled = true;
    bool checked = false;
    bool operator==(const DocumentCommandState &) const = default;
};

// Shows the message of a command that failed in the document's message box: the program's
// command table hands every failure here.
CommandFailureReport DocumentFailureReport(CLacewyn40Doc &doc);

class DocumentCommands {
public:
    DocumentCommands(CLacewyn40Doc &doc, ChartTools &tools);

    // The view the tools' feedback is in; may be null.
    void SetActiveView(ToolView *view) { m_view = view; }
    // Clears the Select dialog's shape choice when a tool is chosen.
    void SetSelectShapeReset(std::function<void()> reset) { m_resetSelectShape = std::move(reset); }
    // Told after Select All, Select None and Select Invert changed the document's selection, so
    // the selection tool combines its next shape with it.
    void SetSelectionChanged(std::function<void()> changed) { m_selectionChanged = std::move(changed); }
    // Continues the start wizard with the picture pages; without it the command is disabled.
    void SetContinueWizard(std::function<void()> run) { m_continueWizard = std::move(run); }
    bool CanContinueWizard() const { return static_cast<bool>(m_continueWizard); }
    // Where the pop-up menus open (the cursor's global position).
    void SetCursorPosition(std::function<QPoint()> position) { m_cursorPosition = std::move(position); }

    // Every command of this group with its handler (and the wizard continuation's gate); the
    // table's rule book gives the states.
    std::vector<CommandRegistration> Registrations();
    // Runs a command of this group without asking its rules (a pop-up menu's choice); false for
    // other ids. Never throws: failures are shown.
    bool Run(int id);
    // The command's state by the document commands' rule table; none for other ids.
    std::optional<DocumentCommandState> Update(int id);

    // The handlers.
    void ChooseTool(int tool);
    void EndTool();
    void SetPenWidth(int width);
    void SetPenShape(int shape);
    void PopUpMenu(int menuId);
    void SetSymbolMode(int asDigits);
    void ChooseCanvasBackground();
    void Prepare();
    void SelectAll();
    void SelectNone();
    void SelectInvert();
    void ClearSelection();
    void FillSelection();
    void Undo();
    void Redo();
    void FlattenImage();
    void ContinueWizard();

private:
    void SelectionChanged();
    // Applies an operation to the visible current layer within the selection, then rebuilds.
    template <typename Operation> void ChangeSelection(Operation operation);

    CLacewyn40Doc &m_doc;
    ChartTools &m_tools;
    ToolView *m_view = nullptr;
    std::function<void()> m_resetSelectShape;
    std::function<void()> m_selectionChanged;
    std::function<void()> m_continueWizard;
    std::function<QPoint()> m_cursorPosition;
};

} // namespace lacewyn
