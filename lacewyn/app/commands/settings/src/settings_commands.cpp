#include <lacewyn/command_ids.h>
#include <lacewyn/commands/settings/settings_commands.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/commands/document/document_commands.h>
#include <lacewyn/commands/settings/settings_command_ids.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/render/tools/chart_tools.h>

#include <QCursor>

#include <algorithm>

namespace lacewyn {

using namespace settings_commands;

SettingsCommands::SettingsCommands(CLacewyn40Doc &doc, ChartTools &tools, SettingsPrompts &prompts,
                                   const ServiceRegistry &services)
    : m_doc(doc), m_tools(tools), m_prompts(prompts), m_services(services) {}

const std::vector<int> &SettingsCommands::CommandIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> out{kSortSymbols, kBorder,        kFlossColors,   kClearPopup,        kDrawPopup,
                             kFillPopup,   kDisplayPopup,  kViewPopup,     kConvertingOptions, kStitchInfo,
                             kAddText,     kInsertPicture, kInsertProject, kTypeOfStitch,      kSelectType,
                             kSelectColor, kChangeSymbol,  kChartSize,     kCanvasSettings};
        for (int id = kStitchBarFirst; id <= kStitchBarLast; ++id)
            out.push_back(id);
        return out;
    }();
    return ids;
}

bool SettingsCommands::Run(int id) {
    const std::vector<int> &ids = CommandIds();
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        return false;
    RunShowingFailures(m_doc, [&] { RunUnguarded(id); });
    return true;
}

void SettingsCommands::RunUnguarded(int id) {
    if (id >= kStitchBarFirst && id <= kStitchBarLast)
        return SetDrawingStitch(id - kStitchBarFirst);
    switch (id) {
    case kSortSymbols:
        return SortSymbols();
    case kBorder:
        return AddBorder();
    case kFlossColors:
        return EditFlossColors();
    case kClearPopup:
        return PopUpMenu(IDR_CLEAR_MENU);
    case kDrawPopup:
        return PopUpMenu(IDR_DRAW_MENU);
    case kFillPopup:
        return PopUpMenu(IDR_FILL_MENU);
    case kDisplayPopup:
        return PopUpMenu(IDR_DISPLAY_MENU);
    case kViewPopup:
        return PopUpMenu(IDR_VIEW_MENU);
    case kConvertingOptions:
        return ConvertingOptions();
    case kStitchInfo:
        return ChooseTool(kStitchInfoTool);
    case kAddText:
        return ChooseTool(kTextTool);
    case kInsertPicture:
        return InsertPicture();
    case kInsertProject:
        return InsertProject();
    case kTypeOfStitch:
        return TypeOfStitch();
    case kSelectType:
        return SelectType();
    case kSelectColor:
        return SelectColor();
    case kChangeSymbol:
        return ChangeSymbol();
    case kChartSize:
        return CanvasSize();
    case kCanvasSettings:
        return Canvas();
    default:
        return;
    }
}

void SettingsCommands::PopUpMenu(int menuId) {
    const QPoint at = m_cursorPosition ? m_cursorPosition() : QCursor::pos();
    // The choice arrives as an ordinary command of the main window.
    if (const int chosen = m_doc.Ui().TrackContextMenu(menuId, at); chosen && !Run(chosen))
        m_doc.Ui().SendCommand(chosen);
}

void SettingsCommands::ChooseTool(int tool) {
    m_tools.ChooseTool(tool);
}

bool SettingsCommands::CtrlHeld() const {
    return m_doc.Ui().KeyboardModifiers().testFlag(Qt::ControlModifier);
}

void SettingsCommands::EditFlossColors() {
    int listView = App().Options().colorsSelectionListView;
    if (m_prompts.EditFlossColors(m_doc, listView))
        App().Options().colorsSelectionListView = listView;
}

void SettingsCommands::ConvertingOptions() {
    m_prompts.ConvertingOptions(m_doc);
}

} // namespace lacewyn
