/*
 * Lists the settings commands as rows of id and handler, and runs one of them by its id. A command
 * table can take the rows, or Run can look an id up in them directly; both ways end in the same
 * handlers. The handlers work on the document, chart tools and prompts passed to the constructor,
 * which must stay alive as long as the commands are used. A pop-up menu leads back into the same
 * path, since its choice is first tried as a command of this group.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/settings/settings_commands.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/commands/clipboard/piece_services.h>
#include <lacewyn/commands/document/document_commands.h>
#include <lacewyn/commands/files/picture_file_service.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/commands/settings/settings_command_ids.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/render/tools/chart_tools.h>

#include <QCursor>

namespace lacewyn {

using namespace settings_commands;

SettingsCommands::SettingsCommands(CLacewyn40Doc &doc, ChartTools &tools, SettingsPrompts &prompts,
                                   const ServiceRegistry &services)
    : m_doc(doc), m_tools(tools), m_prompts(prompts), m_services(services) {}

// The handlers capture this, so no row may run once the object is gone. Border and the picture
// command also carry a gate that disables them while their service is withdrawn. The last row
// covers a range of ids and takes the stitch kind from the offset: kStitchBarFirst gives 0, the
// next id 1.
std::vector<CommandRegistration> SettingsCommands::Registrations() {
    return {
        {kSortSymbols, {.run = [this](int) { SortSymbols(); }}},
        {kBorder,
         {.run = [this](int) { AddBorder(); }, .service = m_services.GateFor<PieceChooserService>()}},
        {kFlossColors, {.run = [this](int) { EditFlossColors(); }}},
        {kClearPopup, {.run = [this](int) { PopUpMenu(IDR_CLEAR_MENU); }}},
        {kDrawPopup, {.run = [this](int) { PopUpMenu(IDR_DRAW_MENU); }}},
        {kFillPopup, {.run = [this](int) { PopUpMenu(IDR_FILL_MENU); }}},
        {kDisplayPopup, {.run = [this](int) { PopUpMenu(IDR_DISPLAY_MENU); }}},
        {kViewPopup, {.run = [this](int) { PopUpMenu(IDR_VIEW_MENU); }}},
        {kConvertingOptions, {.run = [this](int) { ConvertingOptions(); }}},
        {kStitchInfo, {.run = [this](int) { ChooseTool(kStitchInfoTool); }}},
        {kAddText, {.run = [this](int) { ChooseTool(kTextTool); }}},
        {kInsertPicture,
         {.run = [this](int) { InsertPicture(); }, .service = m_services.GateFor<PictureFileService>()}},
        {kInsertProject, {.run = [this](int) { InsertProject(); }}},
        {kTypeOfStitch, {.run = [this](int) { TypeOfStitch(); }}},
        {kSelectType, {.run = [this](int) { SelectType(); }}},
        {kSelectColor, {.run = [this](int) { SelectColor(); }}},
        {kChangeSymbol, {.run = [this](int) { ChangeSymbol(); }}},
        {kChartSize, {.run = [this](int) { CanvasSize(); }}},
        {kCanvasSettings, {.run = [this](int) { Canvas(); }}},
        {kStitchBarFirst,
         {.run = [this](int id) { SetDrawingStitch(id - kStitchBarFirst); }},
         kStitchBarLast},
    };
}

// Builds the rows afresh for each call and answers false for an id that none of them covers;
// PopUpMenu relies on that false.
bool SettingsCommands::Run(int id) {
    return RunRegistered(Registrations(), id, DocumentFailureReport(m_doc));
}

// A choice of 0 means that nothing was picked and ends here. Run comes first, so SendCommand sees
// only ids that this group does not handle.
void SettingsCommands::PopUpMenu(int menuId) {
    const QPoint at = m_cursorPosition ? m_cursorPosition() : QCursor::pos();
    // The choice arrives as an ordinary command of the main window.
    if (const int chosen = m_doc.Ui().TrackContextMenu(menuId, at); chosen && !Run(chosen))
        m_doc.Ui().SendCommand(chosen);
}

void SettingsCommands::ChooseTool(int tool) {
    m_tools.ChooseTool(tool);
}

// Asks at each call, so a key pressed while a dialog was open counts in a later call.
bool SettingsCommands::CtrlHeld() const {
    return m_doc.Ui().KeyboardModifiers().testFlag(Qt::ControlModifier);
}

void SettingsCommands::EditFlossColors() {
    // The prompt works on a copy because it may write the value and still answer false; the option
    // changes only on true.
    int listView = App().Options().colorsSelectionListView;
    if (m_prompts.EditFlossColors(m_doc, listView))
        App().Options().colorsSelectionListView = listView;
}

void SettingsCommands::ConvertingOptions() {
    m_prompts.ConvertingOptions(m_doc);
}

} // namespace lacewyn
