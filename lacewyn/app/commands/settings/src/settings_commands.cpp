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
        std::vector<int> out{ID_SORT_SYMBOLS,       ID_BORDER,         ID_FLOSS_COLORS,  ID_POPUP_CLEAR,
                             ID_POPUP_DRAW,         ID_POPUP_FILL,     ID_POPUP_DISPLAY, ID_POPUP_VIEW,
                             ID_CONVERTING_OPTIONS, ID_STITCH_INFO,    ID_TEXT,          ID_INSERT_PICTURE,
                             ID_INSERT_PROJECT,     ID_TYPE_OF_STITCH, ID_SELECT_TYPE,   ID_SELECT_COLOR,
                             ID_CHANGE_SYMBOL,      ID_SIZE,           ID_CANVAS};
        for (int id = ID_STITCH_BAR_FIRST; id <= ID_STITCH_BAR_LAST; ++id)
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
    if (id >= ID_STITCH_BAR_FIRST && id <= ID_STITCH_BAR_LAST)
        return SetDrawingStitch(id - ID_STITCH_BAR_FIRST);
    switch (id) {
    case ID_SORT_SYMBOLS:
        return SortSymbols();
    case ID_BORDER:
        return AddBorder();
    case ID_FLOSS_COLORS:
        return EditFlossColors();
    case ID_POPUP_CLEAR:
        return PopUpMenu(IDR_CLEAR_MENU);
    case ID_POPUP_DRAW:
        return PopUpMenu(IDR_DRAW_MENU);
    case ID_POPUP_FILL:
        return PopUpMenu(IDR_FILL_MENU);
    case ID_POPUP_DISPLAY:
        return PopUpMenu(IDR_DISPLAY_MENU);
    case ID_POPUP_VIEW:
        return PopUpMenu(IDR_VIEW_MENU);
    case ID_CONVERTING_OPTIONS:
        return ConvertingOptions();
    case ID_STITCH_INFO:
        return ChooseTool(kStitchInfoTool);
    case ID_TEXT:
        return ChooseTool(kTextTool);
    case ID_INSERT_PICTURE:
        return InsertPicture();
    case ID_INSERT_PROJECT:
        return InsertProject();
    case ID_TYPE_OF_STITCH:
        return TypeOfStitch();
    case ID_SELECT_TYPE:
        return SelectType();
    case ID_SELECT_COLOR:
        return SelectColor();
    case ID_CHANGE_SYMBOL:
        return ChangeSymbol();
    case ID_SIZE:
        return CanvasSize();
    case ID_CANVAS:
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
