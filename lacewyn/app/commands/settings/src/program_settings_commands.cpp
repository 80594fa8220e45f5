/*
 * Joins the settings commands to the running program by giving them the main window, the cursor
 * and the stitch-type palette, then entering them in the frame's command table. The commands hold
 * a reference to the prompts, so prompts_ must stay declared before commands_.
 */
#include <lacewyn/commands/settings/program_settings_commands.h>

#include <lacewyn/commands/command_registration.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/palettes/frame_palettes.h>
#include <lacewyn/palettes/palette_set.h>
#include <lacewyn/palettes/stitchs_pal.h>

#include <QCursor>

namespace lacewyn {

ProgramSettingsCommands::ProgramSettingsCommands(CMainFrame &frame, CLacewyn40Doc &doc, ChartTools &tools,
                                                 FramePalettes &palettes, const ServiceRegistry &services,
                                                 std::function<QString()> askProjectFile)
    : prompts_(&frame, std::move(askProjectFile)), commands_(doc, tools, prompts_, services) {
    commands_.SetDialogOwner(&frame);
    commands_.SetCursorPosition([] { return QCursor::pos(); });
    commands_.SetStitchPaletteCurrent([&palettes](int kind) {
        // Looked up on each call, as the palette may be absent at that moment.
        if (CStitchsPal *palette = palettes.Palettes().StitchTypes())
            palette->SetCurrent(kind);
    });
    RegisterCommands(frame.Commands(), commands_.Registrations());
}

} // namespace lacewyn
