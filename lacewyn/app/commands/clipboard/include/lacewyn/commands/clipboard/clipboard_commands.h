#pragma once
// The document's clipboard, stored-piece and motif brush commands: Copy, Cut and Paste through
// the program's private clipboard format, a new layer via Copy or Cut of the selection, storing
// the selection as a blackwork or motif piece, filling the selection with a stored blackwork and
// choosing a motif for the motif stamp tool. Their enabling rules belong to the command states'
// one rule table; the library dialogs come from the service registry.
#include <lacewyn/commands/command_registration.h>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace platform {
class FileOps;
}

namespace lacewyn {

class ChartTools;
class CLacewyn40Doc;
class DocumentCommands;
class ServiceRegistry;
class ToolView;
enum class PieceLibrary;

class ClipboardCommands {
public:
    // documentCommands gives "Clear Selection"; services the library dialogs.
    ClipboardCommands(CLacewyn40Doc &doc, ChartTools &tools, DocumentCommands &documentCommands,
                      const ServiceRegistry &services);

    // The view the motif brush shows its cursor and drag image in; may be null.
    void SetActiveView(ToolView *view) { m_view = view; }
    // Clears the Select dialog's shape choice when the motif tool is chosen.
    void SetSelectShapeReset(std::function<void()> reset) { m_resetSelectShape = std::move(reset); }
    // Parent of the library dialogs.
    void SetDialogParent(QWidget *parent) { m_dialogParent = parent; }
    // The file system calls of library writes (tests make them fail).
    void SetFileOps(platform::FileOps &ops) { m_fileOps = &ops; }

    // Every command of this group with its handler, and the library commands with the gate of
    // the dialog service they need; the table's rule book gives the states.
    std::vector<CommandRegistration> Registrations();
    // Runs a command of this group without asking its rules; false for other ids. Never throws:
    // failures are shown and leave the document as it was.
    bool Run(int id);

    // The handlers. Copy answers whether the blob reached the clipboard.
    bool Copy();
    void Cut();
    void Paste();
    void LayerViaCopy();
    void LayerViaCut();
    void SaveSelectionAs(PieceLibrary library);
    void SelectionByBlackwork();
    void MotifBrush();

private:
    bool HasChartSelection() const;
    // The selection becomes a new layer at its place; cut clears it on the current layer first.
    void LayerViaSelection(bool cut);
    // Builds the motif's drag image at the view's zoom; false when it cannot be drawn.
    bool CanDrawMotif(const CLacewyn40Doc &motif) const;
    void ShowMotifCursor();

    CLacewyn40Doc &m_doc;
    ChartTools &m_tools;
    DocumentCommands &m_documentCommands;
    const ServiceRegistry &m_services;
    ToolView *m_view = nullptr;
    QPointer<QWidget> m_dialogParent;
    platform::FileOps *m_fileOps;
    std::function<void()> m_resetSelectShape;
};

} // namespace lacewyn
