#pragma once
// The "&View" menu's display-mode and palette commands and the "&File" menu's "&Wizard...". The
// commands call the document's own mode switches and palette calls; their states come from the
// document commands' rule table.
#include <lacewyn/commands/command_registration.h>
#include <lacewyn/document/view/chart_frame.h>

#include <functional>
#include <vector>

namespace lacewyn {

class CLacewyn40Doc;
class ServiceRegistry;
struct StartWizardService;

namespace view_commands {} // namespace view_commands

// What the commands reach outside the document.
struct ViewCommandHooks {
    // Standard look: whether the main frame's bar of the colours, stitch-type or tools palette is
    // visible. Null: hidden.
    std::function<bool(Palette)> barVisible{};
    // The framework's save prompt for a modified project; false when the user cancelled. Null: a
    // modified project is never given up.
    std::function<bool()> saveModified{};
    // The application's start-dialog flag: set while the start dialog runs (a conversion then
    // opens no palettes).
    std::function<void(bool running)> startDialogRunning{};
};

class __attribute__((visibility("default"))) ViewCommands {
public:
    ViewCommands(CLacewyn40Doc &doc, ViewCommandHooks hooks);

    // Shows the palette when it is hidden, hides it when it is shown, and remembers the choice in
    // the profile.
    void TogglePalette(Palette palette);
    // Restarts with the start dialog: asks to save, empties the document, runs the dialog (again
    // while it asks for that) and reopens the remembered palettes.
    void RunWizard(StartWizardService &wizard);

    // The display-mode, palette and wizard commands with their handlers; the wizard is served by
    // the registry's StartWizardService. The table's rule book gives the states.
    std::vector<CommandRegistration> Registrations(const ServiceRegistry &services);

private:
    bool IsShown(Palette palette) const;

    CLacewyn40Doc &doc_;
    ViewCommandHooks hooks_;
};

} // namespace lacewyn
