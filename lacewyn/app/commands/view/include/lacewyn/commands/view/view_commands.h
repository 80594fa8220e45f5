#pragma once
// The "&View" menu's display-mode and palette commands and the "&File" menu's "&Wizard...". The
// commands call the document's own mode switches and palette calls; their states come from the
// document commands' rule table.
#include <lacewyn/document/view/chart_frame.h>

#include <functional>

namespace lacewyn {

class CLacewyn40Doc;
class CommandTable;
class ServiceRegistry;
struct StartWizardService;

namespace view_commands {
inline constexpr int ID_INITIAL_PICTURE = 32834;
inline constexpr int ID_SYMBOL_CHART = 32836;
inline constexpr int ID_STITCH_PATTERN = 32835;
inline constexpr int ID_COLOR_BLOCKS = 32869;
inline constexpr int ID_COLOR_BLOCKS_SYMBOLS = 33056;
inline constexpr int ID_COLOR_PALETTE = 32889;
inline constexpr int ID_STITCH_TYPE_PALETTE = 32890;
inline constexpr int ID_TOOLS_PALETTE = 33110;
inline constexpr int ID_LAYERS_PALETTE = 33117;
inline constexpr int ID_NAVIGATOR = 32896;
inline constexpr int ID_WIZARD = 32883;
} // namespace view_commands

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

    // Switches the display mode of a display-mode command.
    void ShowDisplayMode(int id);
    // Shows the palette when it is hidden, hides it when it is shown, and remembers the choice in
    // the profile.
    void TogglePalette(Palette palette);
    // Restarts with the start dialog: asks to save, empties the document, runs the dialog (again
    // while it asks for that) and reopens the remembered palettes.
    void RunWizard(StartWizardService &wizard);

    // Runs a command's work; a failure is shown to the user, never thrown to the caller.
    void Guarded(const std::function<void()> &command);

    // The palette of a palette command.
    static Palette PaletteOf(int id);

private:
    bool IsShown(Palette palette) const;

    CLacewyn40Doc &doc_;
    ViewCommandHooks hooks_;
};

// Registers the display-mode, palette and wizard commands; the wizard is served by the registry's
// StartWizardService.
void RegisterViewCommands(CommandTable &table, ViewCommands &commands, const ServiceRegistry &services);

} // namespace lacewyn
