#include <lacewyn/frame/main_menu.h>

#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/document/document_command_ids.h>
#include <lacewyn/commands/document/document_popups.h>
#include <lacewyn/frame/frame_ids.h>

#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace lacewyn {

namespace {

MenuEntry Sep() {
    return {};
}

MenuEntry Popup(const char *text, std::vector<MenuEntry> items) {
    return {0, text, std::move(items)};
}

// The document's pop-up menu of that id as a sub-menu: both show the same commands and texts.
MenuEntry PopupOf(const char *text, int popupMenuId) {
    std::vector<MenuEntry> items;
    for (const PopupItem &item : DocumentPopupItems(popupMenuId))
        items.push_back({item.id, item.text});
    return Popup(text, std::move(items));
}

const std::vector<MenuEntry> kMainMenu{
    Popup("&File", {{57600, "&New Project\tCtrl+N"},
                    {57601, "&Open Project...\tCtrl+O"},
                    {57603, "&Save Project\tCtrl+S"},
                    {57604, "Save Project &As..."},
                    Sep(),
                    Popup("&Get Picture", {{32771, "&Disk..."},
                                           {32784, "P&aste Picture\tCtrl+P"},
                                           {32793, "&Scanner..."},
                                           {32859, "Digital &Camera..."},
                                           {32858, "&TWAIN..."}}),
                    {32883, "&Wizard..."},
                    {33053, "Remo&ve Picture From Project"},
                    Sep(),
                    {57606, "P&rint Setup..."},
                    {57609, "Print Pre&view"},
                    {57607, "&Print..."},
                    Popup("Print &Mode", {{32779, "&Stitch Pattern"}, {32775, "Color &Key"}}),
                    {33062, "Print to &File..."},
                    {33063, "Pr&int Color Key to File..."},
                    {33178, "Print &Brand..."},
                    {33190, "Publish to PD&F..."},
                    Sep(),
                    {57665, "E&xit"}}),
    Popup("&Edit", {{57643, "&Undo\tCtrl+Z"},
                    {57644, "&Redo\tCtrl+Y"},
                    Sep(),
                    {57635, "Cu&t\tCtrl-X"},
                    {57634, "&Copy\tCtrl+C"},
                    {57637, "&Paste\tCtrl+V"},
                    Sep(),
                    {ID_SELECT_ALL, "Select All\tCtrl+A"},
                    {32783, "Select Invert\tCtrl+I"},
                    {32782, "Select None\tCtrl+R"},
                    {33132, "Selection by &Blackwork"},
                    Sep(),
                    {33176, "Save Selection As &Blackwork..."},
                    {33177, "Save Selection As &Motif..."}}),
    Popup("&View",
          {{32834, "&Initial Picture"},
           {32836, "S&ymbol Chart"},
           {32835, "&Stitch Pattern"},
           {32869, "&Color Blocks"},
           {33056, "Color Blocks + Sy&mbols"},
           Sep(),
           {32866, "&Zoom In\t+"},
           {32865, "Zoom &Out\t-"},
           {32864, "&Actual Size (1:1)"},
           {33134, "&Fit In Window"},
           Sep(),
           {32845, "&Rulers"},
           Popup("&Units", {{32846, "&Centimeters"}, {32847, "&Inches"}, {32848, "&Stitches/Pixels"}}),
           Sep(),
           {32889, "Color Palet&te"},
           {32890, "Stitc&h Type Palette"},
           {ID_TOOLS_PALETTE, "T&ools Palette"},
           {33117, "&Layers Palette"},
           {32896, "&Navigator Window"}}),
    Popup("&Picture", {{32855, "&Start Editing"},
                       {32856, "F&inish Picture Editing"},
                       Sep(),
                       Popup("R&otate", {{32801, "&Left 90"},
                                         {32802, "&Right 90"},
                                         {32803, "By &Degree..."},
                                         Sep(),
                                         {32804, "Flip &Horizontal"},
                                         {32805, "Flip &Vertical"},
                                         {32806, "Flip &Both"}}),
                       {32813, "&Crop to Selection"},
                       {32814, "Re&size..."},
                       Sep(),
                       {32807, "&Lighter"},
                       {32808, "&Darker"},
                       {32809, "More &Contrast"},
                       {32810, "Less C&ontrast"},
                       {32811, "Sha&rpen"},
                       {32812, "Smoot&h"},
                       {32815, "&Smart Tune..."},
                       {32884, "&Posterize..."},
                       {32885, "Red&uce Colors..."},
                       Sep(),
                       {32818, "R&eset"},
                       {32844, "Save P&icture As..."}}),
    Popup("Se&ttings", {{32857, "&Prepare"},
                        {32820, "&Floss Colors..."},
                        {32837, "&Type of Stitch..."},
                        {32823, "&Size..."},
                        {32821, "&Canvas..."},
                        {33054, "Canvas &Background..."},
                        {33126, "&Converting Options..."},
                        Sep(),
                        {32838, "S&elect Color..."},
                        {33060, "S&ort Symbols by Lightness"},
                        Popup("S&ymbols", {{32894, "As &Digits"}, {32895, "As &Symbols"}})}),
    Popup("&Stitch", {{33138, "&Move Layers"},
                      {32840, "&Pen"},
                      {32841, "&Line"},
                      {32842, "&Rectangle"},
                      {33112, "Filled Re&ctangle"},
                      {32843, "&Ellipse"},
                      {33113, "Filled Ell&ipse"},
                      {32849, "Pick &Color"},
                      {32888, "&Change Thread"},
                      {32897, "&Thread"},
                      {33133, "&Motif Brush..."},
                      Popup("&Backstitch", {{32886, "&Backstitch"},
                                            {33115, "&Short Backstitch"},
                                            {33114, "&Double Backstitch"},
                                            {33116, "Short Do&uble Backstitch"}}),
                      Popup("&French Knot", {{33119, "&French Knot"}, {33118, "&French Knot "}}),
                      Popup("E&raser", {{32892, "&Eraser"}, {32893, "&Back Stitch "}}),
                      {32828, "&Text... "},
                      Sep(),
                      PopupOf("Pen &Size", document_commands::IDR_PEN_SIZE_MENU),
                      PopupOf("Pen S&hape", document_commands::IDR_PEN_SHAPE_MENU),
                      Sep(),
                      Popup("F&ill", {{32887, "&Selection"}}),
                      Popup("Cle&ar", {{32891, "&Selection"}}),
                      {32829, "&Insert Picture..."},
                      {33059, "Insert Pro&ject..."},
                      {33135, "&Border..."},
                      Sep(),
                      {32850, "Stitch Inf&o"},
                      {32839, "Select T&ype..."}}),
    Popup("Objects/&Layers", {{33127, "Object/&layer"},
                              {33128, "Object/layer Via &Copy"},
                              {33129, "Object/layer Via &Cut"},
                              {33131, "&Duplicate"},
                              {33121, "&Delete object/layer"},
                              Sep(),
                              {33123, "Object/layer &Up"},
                              {33124, "Object/layer Do&wn"},
                              {33122, "&Show/hide object/layer"},
                              Sep(),
                              {33136, "Re&size..."},
                              {33137, "Ro&tate..."},
                              {33125, "&Convert text object"},
                              {33130, "&Flatten Image"}}),
    Popup("&Options", {{33066, "&Standard Windows"},
                       {32853, "Show &Menu"},
                       {32854, "Show &Graphics"},
                       {32852, "Use &Animations"},
                       {33183, "Graphic Interface &Mode..."},
                       Sep(),
                       {32882, "Auto &Save"},
                       {33182, "&Fast Move Object/layers "},
                       {33180, "Brands &Manager.."},
                       {32867, "&Properties..."}}),
    Popup("&Help", {{57667, "&Help Topics"}, {33187, "Check for updates..."}, Sep(), {57664, "&About..."}}),
};

void AddEntries(QMenu &menu, const std::vector<MenuEntry> &entries, CommandTable &table) {
    for (const MenuEntry &entry : entries) {
        if (!entry.items.empty()) {
            QMenu *sub = menu.addMenu(MenuText(entry.text));
            AddEntries(*sub, entry.items, table);
        } else if (entry.id == 0) {
            menu.addSeparator();
        } else {
            menu.addAction(table.Action(entry.id, MenuText(entry.text)));
        }
    }
}

// The menu that holds the action of id, or null.
QMenu *MenuHolding(const QMenuBar &bar, QAction *action) {
    for (QMenu *menu : bar.findChildren<QMenu *>())
        if (menu->actions().contains(action))
            return menu;
    return nullptr;
}

void CollectCommands(const std::vector<MenuEntry> &entries, std::vector<int> &ids) {
    for (const MenuEntry &entry : entries) {
        if (entry.id > 0)
            ids.push_back(entry.id);
        CollectCommands(entry.items, ids);
    }
}

void CollectActions(const QMenu &menu, std::vector<int> &ids) {
    for (QAction *action : menu.actions()) {
        if (QMenu *sub = action->menu())
            CollectActions(*sub, ids);
        else if (!action->isSeparator())
            ids.push_back(action->data().toInt());
    }
}

} // namespace

const std::vector<MenuEntry> &MainMenu() {
    return kMainMenu;
}

QString MenuText(const char *text) {
    const QString whole = QString::fromUtf8(text);
    return whole.left(whole.indexOf(u'\t'));
}

void CreateMenuActions(CommandTable &table) {
    std::function<void(const std::vector<MenuEntry> &)> create = [&](const std::vector<MenuEntry> &entries) {
        for (const MenuEntry &entry : entries) {
            if (entry.id > 0)
                table.Action(entry.id, MenuText(entry.text));
            create(entry.items);
        }
    };
    create(kMainMenu);
    table.Action(ID_SELECT, App().LoadString(kSelectText));
    table.Action(ID_SELECTOR_BAR, App().LoadString(kSelectorBarText));
}

void BuildMainMenu(QMenuBar &bar, CommandTable &table, int selectionItem) {
    bar.clear();
    for (const MenuEntry &popup : kMainMenu) {
        QMenu *menu = bar.addMenu(MenuText(popup.text));
        AddEntries(*menu, popup.items, table);
        table.WatchMenu(*menu);
    }
    // Each look adds its selection item in front of its neighbour.
    const bool standard = selectionItem == ID_SELECTOR_BAR;
    QAction *before = table.FindAction(standard ? ID_TOOLS_PALETTE : ID_SELECT_ALL);
    QAction *item = table.Action(selectionItem, App().LoadString(standard ? kSelectorBarText : kSelectText));
    if (QMenu *menu = before ? MenuHolding(bar, before) : nullptr)
        menu->insertAction(before, item);
}

BarMenu MakeBarMenu() {
    auto items = [](std::initializer_list<std::pair<int, const char *>> list) {
        std::vector<BarMenuItem> popup;
        for (const auto &[id, text] : list)
            popup.push_back({id, QString::fromUtf8(text)});
        return popup;
    };
    BarMenu menu;
    menu.popups = {
        items({{32785, "Task bar"},
               {32786, "Tool bar"},
               {32787, "Bar"},
               {33067, "Toolbar"},
               {33068, "Tools"},
               {33103, "Edit image"},
               {33186, "Stitch type"}}),
        items({{32788, "Start"},
               {32792, "Picture"},
               {32833, "Settings"},
               {32819, "Stitch"},
               {32789, "Finish"}}),
        items({{57600, "New"},
               {57601, "Open"},
               {32771, "Load Picture"},
               {32784, "Paste"},
               {32793, "Use Scanner"},
               {32859, "Use Camera"}}),
        items({{32773, "Select"},
               {32800, "Rotate"},
               {32816, "Filter"},
               {32817, "Size"},
               {32818, "Reset"},
               {32844, "Save As"}}),
        items({{32820, "Colors"},
               {32821, "Canvas"},
               {32823, "Size"},
               {32837, "Stitch Type"},
               {32825, "Display"}}),
        items({{32773, "Select"},
               {32828, "Text"},
               {32829, "Insert picture"},
               {32830, "Draw"},
               {33135, "Border"},
               {32831, "Clear"},
               {32832, "Fill"},
               {32850, "Stitch info"},
               {32851, "Display"}}),
        items({{57603, "Save"},
               {57606, "Print Setup"},
               {57609, "Print Preview"},
               {33105, "Print"},
               {57665, "Exit"}}),
        {}, // IconBar
        {}, // TaskBar
        {}, // ToolBar
        {}, // StatusBar
    };
    return menu;
}

std::vector<int> MainMenuCommands() {
    std::vector<int> ids;
    CollectCommands(kMainMenu, ids);
    return ids;
}

std::vector<int> CommandsOf(const QMenuBar &bar) {
    std::vector<int> ids;
    for (QAction *action : bar.actions())
        if (QMenu *menu = action->menu())
            CollectActions(*menu, ids);
    return ids;
}

} // namespace lacewyn
