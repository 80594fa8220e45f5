#pragma once
// The picture editing commands: Start/Finish editing and its toggle, Reset, every picture
// operation, the step bar's pop-ups, Save Picture As and Remove Picture. They work on the
// document's picture-editing state: the project picture P, the edited picture E and E's two
// histories. An operation reads E, never writes it, and its result replaces E only when there is
// one (E then goes on the undo history); Reset drops every edit; Finish writes E back and
// reconverts only after an edit and the user's Yes.
//
//   PictureCommands commands(doc, registry);
//   RegisterPictureCommands(frame.Commands(), commands);
#include <lacewyn/commands/command_registration.h>

#include <QPoint>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace lacewyn {

class CLacewyn40Doc;
class CommandTable;
class ServiceRegistry;

class PictureCommands {
public:
    // Shows submenu 0 (Rotate), 1 (Filters) or 2 (Size) of the picture menu at a global point;
    // the chosen command runs through the command table.
    using PopupMenu = std::function<void(int submenu, QPoint globalPos, bool rightAligned)>;

    PictureCommands(CLacewyn40Doc &doc, const ServiceRegistry &services);

    // The parent of the operations' and the save dialog (the first view); without it: none.
    void SetDialogOwner(std::function<QWidget *()> owner) { m_owner = std::move(owner); }
    // Where the pop-up menus open (the cursor's global position).
    void SetCursorPosition(std::function<QPoint()> position) { m_cursorPosition = std::move(position); }
    // Replaces the pop-up menus (tests answer them); RegisterPictureCommands sets the real ones.
    void SetPopupMenu(PopupMenu popup) { m_popup = std::move(popup); }

    // Every command of this group with its handler: each picture operation gated by its registry
    // entry, each pop-up by those of its items, Save Picture As by the picture files. The table's
    // rule book gives the states.
    std::vector<CommandRegistration> Registrations();
    // Runs a command of this group without asking its rules; false for other ids. Never throws:
    // failures are shown.
    bool Run(int id);

    // The handlers.
    void StartEditing();
    void ToggleEditing();
    void FinishEditing();
    void Reset();
    // Applies the registry's operation of that key to the edited picture; false when nothing
    // changed (no picture editing, no such operation, cancelled or failed).
    bool ApplyOperation(const std::string &key);
    void PopUp(int submenu, bool rightAligned);
    void SavePictureAs();
    void RemovePicture();

private:
    CommandRow::Gate PopupGate(int submenu) const;
    QWidget *Owner() const { return m_owner ? m_owner() : nullptr; }

    CLacewyn40Doc &m_doc;
    const ServiceRegistry &m_services;
    std::function<QWidget *()> m_owner;
    std::function<QPoint()> m_cursorPosition;
    PopupMenu m_popup;
};

// Registers every command of the group in the program's command table. The pop-ups show the
// table's actions unless the commands were given others.
void RegisterPictureCommands(CommandTable &table, PictureCommands &commands);

} // namespace lacewyn
