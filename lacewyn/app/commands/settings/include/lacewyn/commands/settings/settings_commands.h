#pragma once
// The document's settings, stitch and insert commands: the task bar's pop-up menus, the stitch
// kinds (Type of Stitch, Select Type, the stitch-type bar), the current colour and its symbol,
// symbol sorting, canvas size and canvas, floss colours and converting options, Stitch Info and
// Text, and Insert Picture, Insert Project and Border. They reach the user through the
// document's UI and the settings prompts; picture files and the stored-piece chooser through
// the program's services, which may be absent.
#include <lacewyn/commands/command_registration.h>
#include <lacewyn/commands/settings/settings_prompts.h>

#include <QPoint>

class QWidget;

#include <functional>
#include <vector>

namespace lacewyn {

class CLacewyn40Doc;
class ChartTools;
class ServiceRegistry;

class SettingsCommands {
public:
    SettingsCommands(CLacewyn40Doc &doc, ChartTools &tools, SettingsPrompts &prompts,
                     const ServiceRegistry &services);

    // The window the picture file dialogs and the piece chooser belong to; may be null.
    void SetDialogOwner(QWidget *owner) { m_owner = owner; }

    // Where the pop-up menus open (the cursor's global position).
    void SetCursorPosition(std::function<QPoint()> position) { m_cursorPosition = std::move(position); }
    // Shows a stitch kind chosen by Select Type in the floating stitch-type palette, when open.
    void SetStitchPaletteCurrent(std::function<void(int kind)> show) { m_showStitchKind = std::move(show); }

    // Every command of this group with its handler, and Insert Picture and Border with the gate
    // of their service; the table's rule book gives the states.
    std::vector<CommandRegistration> Registrations();
    // Runs a command of this group without asking its rules (a pop-up menu's choice); false for
    // other ids. Never throws: failures are shown.
    bool Run(int id);

    // The handlers.
    void PopUpMenu(int menuId);
    void SortSymbols();
    void EditFlossColors();
    void ConvertingOptions();
    void ChooseTool(int tool);
    void InsertPicture();
    void InsertProject();
    void AddBorder();
    void TypeOfStitch();
    void SelectType();
    void SetDrawingStitch(int kind);
    void SelectColor();
    void ChangeSymbol();
    void CanvasSize();
    void Canvas();

    // The keep-proportions flag of the last Insert Picture (Ctrl held).
    bool KeepInsertProportions() const { return m_keepInsertProportions; }

private:
    bool CtrlHeld() const;

    CLacewyn40Doc &m_doc;
    ChartTools &m_tools;
    SettingsPrompts &m_prompts;
    const ServiceRegistry &m_services;
    QWidget *m_owner = nullptr;
    std::function<QPoint()> m_cursorPosition;
    std::function<void(int)> m_showStitchKind;
    bool m_keepInsertProportions = false;
};

} // namespace lacewyn
