/*
 * Turns menu commands into calls on one document and builds the table rows that carry them. A
 * palette toggle first asks what is really on screen, from the bar hook or from the frame, then
 * shows or hides the palette and stores the result. The wizard row looks its service up when it
 * runs, and replaces the document's contents under a flag that is cleared before the palettes
 * return. The rows keep the object's address, so it must outlive them.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/view/view_commands.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/commands/view/start_wizard_service.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

namespace lacewyn {

using namespace view_commands;

namespace {

constexpr int kUntitledStringId = 61443;

struct PaletteCommand {
    int id;
    Palette palette;
};
constexpr PaletteCommand kPaletteCommands[] = {
    {kViewColorPalette, Palette::Colors}, {kViewStitchTypePalette, Palette::StitchTypes},
    {kViewToolsPalette, Palette::Tools},  {kViewLayersPalette, Palette::Layers},
    {kViewNavigator, Palette::Navigator},
};

// The standard look docks these three in the main frame instead of floating them.
bool IsBarPalette(Palette palette) {
    return palette == Palette::Colors || palette == Palette::StitchTypes || palette == Palette::Tools;
}

// Keeps the start-dialog flag set for the life of the guard, whichever way the dialog ends.
class StartDialogRunning {
public:
    explicit StartDialogRunning(const std::function<void(bool)> &flag) : flag_(flag) {
        if (flag_)
            flag_(true);
    }
    ~StartDialogRunning() {
        if (flag_)
            flag_(false);
    }
    StartDialogRunning(const StartDialogRunning &) = delete;
    StartDialogRunning &operator=(const StartDialogRunning &) = delete;

private:
    // Held by reference, so the function must outlive the guard; RunWizard passes a member of its
    // own object.
    const std::function<void(bool)> &flag_;
};

} // namespace

ViewCommands::ViewCommands(CLacewyn40Doc &doc, ViewCommandHooks hooks)
    : doc_(doc), hooks_(std::move(hooks)) {}

bool ViewCommands::IsShown(Palette palette) const {
    if (doc_.IsStandardLook() && IsBarPalette(palette))
        return hooks_.barVisible && hooks_.barVisible(palette);
    // Without a frame a floating palette counts as hidden, so a toggle then asks to show it.
    return doc_.m_pFrame && doc_.m_pFrame->IsOpen(palette);
}

void ViewCommands::TogglePalette(Palette palette) {
    const bool show = !IsShown(palette);
    // The colours bar shows the current colours from its first paint.
    if (show && palette == Palette::Colors && doc_.IsStandardLook())
        doc_.RefreshColors();
    doc_.ShowPalette(palette, show ? 1 : 0);
    // These two updates follow ShowPalette, so they run once the palette has been asked for;
    // hiding skips them.
    if (show && palette == Palette::Tools && !doc_.IsStandardLook())
        doc_.UpdateToolsPalette();
    if (show && palette == Palette::Navigator)
        doc_.RefreshNavigator();
    // PaletteKeptOpen yields a reference, so this assignment is what stores the choice: a palette
    // that was shown leaves 0 here.
    CLacewyn40Doc::PaletteKeptOpen(palette) = show ? 1 : 0;
}

void ViewCommands::RunWizard(StartWizardService &wizard) {
    // An unmodified project skips the question. A null hook or a false answer returns before
    // anything is deleted.
    if (doc_.IsModified() && !(hooks_.saveModified && hooks_.saveModified()))
        return;
    doc_.DeleteContents();
    doc_.SetTitle(App().LoadString(kUntitledStringId));
    doc_.SetPathName({});
    doc_.SetModifiedFlag(false);
    {
        // The inner scope ends the guard before the palettes are restored, and also when Run
        // throws. Outcomes CancelRunAgain then Finished give two runs under one guard.
        const StartDialogRunning running(hooks_.startDialogRunning);
        while (wizard.Run(doc_) == StartWizardService::Outcome::CancelRunAgain) {
        }
    }
    doc_.RestorePaletteWindows();
}

std::vector<CommandRegistration> ViewCommands::Registrations(const ServiceRegistry &services) {
    std::vector<CommandRegistration> rows;
    // An ordinary switch of the display mode: views at 1:1 when it crosses between picture and
    // chart, nothing when the mode is already shown.
    rows.push_back({kInitialPicture, {.run = [this](int) { doc_.ShowInitialPicture(0, 0); }}});
    rows.push_back({kSymbolChart, {.run = [this](int) { doc_.ShowSymbolChart(0, 0); }}});
    rows.push_back({kStitchPattern, {.run = [this](int) { doc_.ShowStitchPattern(0, 0); }}});
    rows.push_back({kColorBlocks, {.run = [this](int) { doc_.ShowColorBlocks(0, 0); }}});
    rows.push_back({kColorBlocksSymbols, {.run = [this](int) { doc_.ShowColorBlocksWithSymbols(0, 0); }}});
    for (const PaletteCommand &c : kPaletteCommands)
        rows.push_back({c.id, {.run = [this, palette = c.palette](int) { TogglePalette(palette); }}});
    rows.push_back({kWizard,
                    {.run =
                         [this, &services](int) {
                             // Looked up at each run, so a service provided after registration is
                             // found. The registry is captured by address and must outlive the
                             // row.
                             if (StartWizardService *wizard = services.Find<StartWizardService>())
                                 RunWizard(*wizard);
                         },
                     .service = services.GateFor<StartWizardService>()}});
    return rows;
}

} // namespace lacewyn
