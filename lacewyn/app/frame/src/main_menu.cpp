/*
 * Holds the main menu as one constant tree of entries and turns it into Qt menus, actions of the
 * command table and flat lists of ids. The shape of an entry decides its kind: with items it is a
 * sub-menu, with id 0 and no items a separator, otherwise a command. BuildMainMenu and
 * CreateMenuActions both ask the CommandTable for an action by the entry's id, with the text that
 * MenuText cuts. The selection item is not in the tree, because its place depends on an argument,
 * so it goes in once the menus stand. MakeBarMenu stands apart, with lists and shorter texts of
 * its own.
 */
#include <lacewyn/command_ids.h>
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

// An entry without values has id 0 and no items, which is the pair AddEntries tests for to draw a
// separator.
MenuEntry Sep() {
    return {};
}

// The id stays 0, so the walks that gather ids or create actions pass over the sub-menu itself and
// take only its items. The list should not be empty: AddEntries would then see id 0 without items
// and draw a separator in place of the sub-menu.
MenuEntry Popup(const char *text, std::vector<MenuEntry> items) {
    return {0, text, std::move(items)};
}

// The document's pop-up menu of that id as a sub-menu: both show the same commands and texts.
MenuEntry PopupOf(const char *text, int popupMenuId) {
    std::vector<MenuEntry> items;
    // Only the id and text are taken over, so each copied item is a leaf: a command, or a
    // separator if its id is 0.
    for (const PopupItem &item : DocumentPopupItems(popupMenuId))
        items.push_back({item.id, item.text});
    return Popup(text, std::move(items));
}

// The order here is the order on screen. An ampersand marks the mnemonic letter of a text, and
// what follows a tab names the shortcut; MenuText cuts that part off before a text reaches an
// action, so editing it here changes neither the label nor the key. The PopupOf calls run while
// this constant is initialised, so DocumentPopupItems must be able to answer that early. New
// commands need a positive id, since CreateMenuActions and CollectCommands skip the rest.
const std::vector<MenuEntry> kMainMenu{
    Popup("&File",
          {{kNewProject, "&New Project\tCtrl+N"},
           {kOpenProject, "&Open Project...\tCtrl+O"},
           {kSaveProject, "&Save Project\tCtrl+S"},
           {kSaveProjectAs, "Save Project &As..."},
           Sep(),
           Popup("&Get Picture", {{kPictureFromDisk, "&Disk..."},
                                  {kPastePicture, "P&aste Picture\tCtrl+P"},
                                  {kPictureFromScanner, "&Scanner..."},
                                  {kPictureFromCamera, "Digital &Camera..."},
                                  {kTwainSettings, "&TWAIN..."}}),
           {kWizard, "&Wizard..."},
           {kRemovePicture, "Remo&ve Picture From Project"},
           Sep(),
           {kPrintSetup, "P&rint Setup..."},
           {kPrintPreview, "Print Pre&view"},
           {kPrint, "&Print..."},
           Popup("Print &Mode", {{kPrintStitchPattern, "&Stitch Pattern"}, {kPrintColorKey, "Color &Key"}}),
           {kPrintToFile, "Print to &File..."},
           {kPrintKeyToFile, "Pr&int Color Key to File..."},
           {kPrintBrand, "Print &Brand..."},
           {kPublishPdf, "Publish to PD&F..."},
           Sep(),
           {kExit, "E&xit"}}),
    Popup("&Edit", {{kUndo, "&Undo\tCtrl+Z"},
                    {kRedo, "&Redo\tCtrl+Y"},
                    Sep(),
                    {kCut, "Cu&t\tCtrl-X"},
                    {kCopy, "&Copy\tCtrl+C"},
                    {kPaste, "&Paste\tCtrl+V"},
                    Sep(),
                    {kSelectAll, "Select All\tCtrl+A"},
                    {kSelectInvert, "Select Invert\tCtrl+I"},
                    {kSelectNone, "Select None\tCtrl+R"},
                    {kSelectionByBlackwork, "Selection by &Blackwork"},
                    Sep(),
                    {kSaveAsBlackwork, "Save Selection As &Blackwork..."},
                    {kSaveAsMotif, "Save Selection As &Motif..."}}),
    Popup("&View", {{kInitialPicture, "&Initial Picture"},
                    {kSymbolChart, "S&ymbol Chart"},
                    {kStitchPattern, "&Stitch Pattern"},
                    {kColorBlocks, "&Color Blocks"},
                    {kColorBlocksSymbols, "Color Blocks + Sy&mbols"},
                    Sep(),
                    {kZoomIn, "&Zoom In\t+"},
                    {kZoomOut, "Zoom &Out\t-"},
                    {kActualSize, "&Actual Size (1:1)"},
                    {kFitInWindow, "&Fit In Window"},
                    Sep(),
                    {kRulers, "&Rulers"},
                    Popup("&Units", {{kMeasureInCentimetres, "&Centimeters"},
                                     {kMeasureInInches, "&Inches"},
                                     {kMeasureInStitches, "&Stitches/Pixels"}}),
                    Sep(),
                    {kViewColorPalette, "Color Palet&te"},
                    {kViewStitchTypePalette, "Stitc&h Type Palette"},
                    {kViewToolsPalette, "T&ools Palette"},
                    {kViewLayersPalette, "&Layers Palette"},
                    {kViewNavigator, "&Navigator Window"}}),
    Popup("&Picture", {{kStartEditing, "&Start Editing"},
                       {kFinishEditing, "F&inish Picture Editing"},
                       Sep(),
                       Popup("R&otate", {{kRotateLeft90, "&Left 90"},
                                         {kRotateRight90, "&Right 90"},
                                         {kRotateByDegree, "By &Degree..."},
                                         Sep(),
                                         {kFlipHorizontal, "Flip &Horizontal"},
                                         {kFlipVertical, "Flip &Vertical"},
                                         {kFlipBoth, "Flip &Both"}}),
                       {kCrop, "&Crop to Selection"},
                       {kResizePicture, "Re&size..."},
                       Sep(),
                       {kLighter, "&Lighter"},
                       {kDarker, "&Darker"},
                       {kMoreContrast, "More &Contrast"},
                       {kLessContrast, "Less C&ontrast"},
                       {kSharpen, "Sha&rpen"},
                       {kSmooth, "Smoot&h"},
                       {kSmartTune, "&Smart Tune..."},
                       {kPosterize, "&Posterize..."},
                       {kReduceColors, "Red&uce Colors..."},
                       Sep(),
                       {kResetPicture, "R&eset"},
                       {kSavePictureAs, "Save P&icture As..."}}),
    Popup("Se&ttings", {{kPrepare, "&Prepare"},
                        {kFlossColors, "&Floss Colors..."},
                        {kTypeOfStitch, "&Type of Stitch..."},
                        {kChartSize, "&Size..."},
                        {kCanvasSettings, "&Canvas..."},
                        {kCanvasBackground, "Canvas &Background..."},
                        {kConvertingOptions, "&Converting Options..."},
                        Sep(),
                        {kSelectColor, "S&elect Color..."},
                        {kSortSymbols, "S&ort Symbols by Lightness"},
                        Popup("S&ymbols", {{kShowAsDigits, "As &Digits"}, {kShowAsSymbols, "As &Symbols"}})}),
    Popup("&Stitch",
          {{kMoveLayers, "&Move Layers"},
           {kPen, "&Pen"},
           {kLine, "&Line"},
           {kRectangle, "&Rectangle"},
           {kFilledRectangle, "Filled Re&ctangle"},
           {kEllipse, "&Ellipse"},
           {kFilledEllipse, "Filled Ell&ipse"},
           {kPickColor, "Pick &Color"},
           {kChangeThread, "&Change Thread"},
           {kThread, "&Thread"},
           {kMotifBrush, "&Motif Brush..."},
           Popup("&Backstitch", {{kBackstitch, "&Backstitch"},
                                 {kShortBackstitch, "&Short Backstitch"},
                                 {kDoubleBackstitch, "&Double Backstitch"},
                                 {kShortDoubleBackstitch, "Short Do&uble Backstitch"}}),
           Popup("&French Knot", {{kFrenchKnotEraser, "&French Knot"}, {kFrenchKnot, "&French Knot "}}),
           Popup("E&raser", {{kEraser, "&Eraser"}, {kBackstitchEraser, "&Back Stitch "}}),
           {kAddText, "&Text... "},
           Sep(),
           PopupOf("Pen &Size", document_commands::IDR_PEN_SIZE_MENU),
           PopupOf("Pen S&hape", document_commands::IDR_PEN_SHAPE_MENU),
           Sep(),
           Popup("F&ill", {{kFillSelection, "&Selection"}}),
           Popup("Cle&ar", {{kClearSelection, "&Selection"}}),
           {kInsertPicture, "&Insert Picture..."},
           {kInsertProject, "Insert Pro&ject..."},
           {kBorder, "&Border..."},
           Sep(),
           {kStitchInfo, "Stitch Inf&o"},
           {kSelectType, "Select T&ype..."}}),
    Popup("Objects/&Layers", {{kLayerNew, "Object/&layer"},
                              {kLayerViaCopy, "Object/layer Via &Copy"},
                              {kLayerViaCut, "Object/layer Via &Cut"},
                              {kLayerDuplicate, "&Duplicate"},
                              {kLayerDelete, "&Delete object/layer"},
                              Sep(),
                              {kLayerUp, "Object/layer &Up"},
                              {kLayerDown, "Object/layer Do&wn"},
                              {kLayerShowHide, "&Show/hide object/layer"},
                              Sep(),
                              {kLayerResize, "Re&size..."},
                              {kLayerRotate, "Ro&tate..."},
                              {kLayerConvertText, "&Convert text object"},
                              {kFlattenImage, "&Flatten Image"}}),
    Popup("&Options", {{kStandardWindows, "&Standard Windows"},
                       {kShowMenu, "Show &Menu"},
                       {kShowGraphics, "Show &Graphics"},
                       {kUseAnimations, "Use &Animations"},
                       {kGraphicMode, "Graphic Interface &Mode..."},
                       Sep(),
                       {kAutoSave, "Auto &Save"},
                       {kFastMove, "&Fast Move Object/layers "},
                       {kBrandsManager, "Brands &Manager.."},
                       {kProperties, "&Properties..."}}),
    Popup("&Help", {{kHelpTopics, "&Help Topics"},
                    {kCheckUpdates, "Check for updates..."},
                    Sep(),
                    {kAbout, "&About..."}}),
};

// Fills the menu depth first, in table order. Sub-menus are created here and owned by their parent
// menu, while the actions of commands come from the table and are merely added.
void AddEntries(QMenu &menu, const std::vector<MenuEntry> &entries, CommandTable &table) {
    for (const MenuEntry &entry : entries) {
        // Items are tested before the id because a sub-menu has id 0 as well; with the tests
        // swapped, "&Units" would be drawn as a separator.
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
    // findChildren searches recursively, so sub-menus such as "&Get Picture" are looked at along
    // with the top-level menus. The test looks at a menu's direct actions only, so the result is
    // the menu into which a neighbour can be inserted, not one of its ancestors.
    for (QMenu *menu : bar.findChildren<QMenu *>())
        if (menu->actions().contains(action))
            return menu;
    return nullptr;
}

// Appends to ids in reading order and keeps duplicates. For File the list starts with kNewProject,
// kOpenProject, kSaveProject, kSaveProjectAs; the separator adds nothing, and "&Get Picture" adds
// only its items, beginning with kPictureFromDisk.
void CollectCommands(const std::vector<MenuEntry> &entries, std::vector<int> &ids) {
    for (const MenuEntry &entry : entries) {
        if (entry.id > 0)
            ids.push_back(entry.id);
        // Leaves have an empty list, so this call returns at once for them and the recursion needs
        // no test of its own.
        CollectCommands(entry.items, ids);
    }
}

// Counterpart of CollectCommands for menus already built, with the same depth-first order. It
// relies on the data of an action holding its command id; data that does not convert to a number
// is listed as 0.
void CollectActions(const QMenu &menu, std::vector<int> &ids) {
    for (QAction *action : menu.actions()) {
        if (QMenu *sub = action->menu())
            CollectActions(*sub, ids);
        else if (!action->isSeparator())
            ids.push_back(action->data().toInt());
    }
}

} // namespace

// The texts are handed out as they stand in the table, shortcut part included, so a caller that
// shows them has to pass them through MenuText.
const std::vector<MenuEntry> &MainMenu() {
    return kMainMenu;
}

QString MenuText(const char *text) {
    const QString whole = QString::fromUtf8(text);
    // For "&New Project\tCtrl+N" the tab is at index 12, which leaves "&New Project". Without a
    // tab indexOf gives -1, and left returns the whole string for a negative length, so
    // "&About..." comes back unchanged.
    return whole.left(whole.indexOf(u'\t'));
}

// Walks the whole tree without building a menu, and passes the same ids and texts as AddEntries,
// so an action has the same label whichever of the two asks for it.
void CreateMenuActions(CommandTable &table) {
    // A lambda cannot call itself by name through auto, hence the std::function. It captures
    // itself by reference, which holds because it is used only within this call.
    std::function<void(const std::vector<MenuEntry> &)> create = [&](const std::vector<MenuEntry> &entries) {
        for (const MenuEntry &entry : entries) {
            if (entry.id > 0)
                table.Action(entry.id, MenuText(entry.text));
            create(entry.items);
        }
    };
    create(kMainMenu);
    // The walk cannot reach these two, as neither is in kMainMenu. Both are requested here,
    // although BuildMainMenu inserts just one of them.
    table.Action(kSelect, App().LoadString(kSelectText));
    table.Action(kSelectorBarItem, App().LoadString(kSelectorBarText));
}

// Any selectionItem other than kSelectorBarItem is placed and labelled like kSelect.
void BuildMainMenu(QMenuBar &bar, CommandTable &table, int selectionItem) {
    bar.clear();
    for (const MenuEntry &popup : kMainMenu) {
        QMenu *menu = bar.addMenu(MenuText(popup.text));
        AddEntries(*menu, popup.items, table);
        // Only top-level menus are handed to WatchMenu; the sub-menus made by AddEntries are not.
        table.WatchMenu(*menu);
    }
    // Each look adds its selection item in front of its neighbour.
    const bool standard = selectionItem == kSelectorBarItem;
    // Must come after the loop, since the neighbour has to sit in a menu before MenuHolding can
    // find it. With kSelectorBarItem the new item lands in View, just above "T&ools Palette";
    // otherwise in Edit, between the separator and "Select All".
    QAction *before = table.FindAction(standard ? kViewToolsPalette : kSelectAll);
    QAction *item = table.Action(selectionItem, App().LoadString(standard ? kSelectorBarText : kSelectText));
    // If the neighbour has no action, or no menu holds it, the item is left out and the rest of
    // the bar stays as built.
    if (QMenu *menu = before ? MenuHolding(bar, before) : nullptr)
        menu->insertAction(before, item);
}

BarMenu MakeBarMenu() {
    // Turns id and text pairs into one popup. The texts skip MenuText, so they should carry no tab
    // or shortcut part.
    auto items = [](std::initializer_list<std::pair<int, const char *>> list) {
        std::vector<BarMenuItem> popup;
        for (const auto &[id, text] : list)
            popup.push_back({id, QString::fromUtf8(text)});
        return popup;
    };
    BarMenu menu;
    // Position matters: there are eleven lists, and the four empty ones at the end keep the places
    // of the bars named beside them. The second list names the five steps, and the next five hold
    // the commands of those steps in the same order, so a step added or moved there needs the same
    // change below.
    menu.popups = {
        items({{kTaskBar, "Task bar"},
               {kStepBar, "Tool bar"},
               {kIconBar, "Bar"},
               {kMainToolBar, "Toolbar"},
               {kDrawToolBar, "Tools"},
               {kPictureToolBar, "Edit image"},
               {kStitchTypeToolBar, "Stitch type"}}),
        items({{kStepStart, "Start"},
               {kStepPicture, "Picture"},
               {kStepSettings, "Settings"},
               {kStepStitch, "Stitch"},
               {kStepFinish, "Finish"}}),
        items({{kNewProject, "New"},
               {kOpenProject, "Open"},
               {kPictureFromDisk, "Load Picture"},
               {kPastePicture, "Paste"},
               {kPictureFromScanner, "Use Scanner"},
               {kPictureFromCamera, "Use Camera"}}),
        items({{kSelect, "Select"},
               {kRotatePopup, "Rotate"},
               {kFilterPopup, "Filter"},
               {kSizePopup, "Size"},
               {kResetPicture, "Reset"},
               {kSavePictureAs, "Save As"}}),
        items({{kFlossColors, "Colors"},
               {kCanvasSettings, "Canvas"},
               {kChartSize, "Size"},
               {kTypeOfStitch, "Stitch Type"},
               {kDisplayPopup, "Display"}}),
        items({{kSelect, "Select"},
               {kAddText, "Text"},
               {kInsertPicture, "Insert picture"},
               {kDrawPopup, "Draw"},
               {kBorder, "Border"},
               {kClearPopup, "Clear"},
               {kFillPopup, "Fill"},
               {kStitchInfo, "Stitch info"},
               {kViewPopup, "Display"}}),
        items({{kSaveProject, "Save"},
               {kPrintSetup, "Print Setup"},
               {kPrintPreview, "Print Preview"},
               {kPrintPopup, "Print"},
               {kExit, "Exit"}}),
        {}, // IconBar
        {}, // TaskBar
        {}, // ToolBar
        {}, // StatusBar
    };
    return menu;
}

// Gives the ids of the table alone, so the selection item that BuildMainMenu inserts is not among
// them.
std::vector<int> MainMenuCommands() {
    std::vector<int> ids;
    CollectCommands(kMainMenu, ids);
    return ids;
}

// Reads the ids from the live menus, so an inserted selection item is included at its place.
// Entries directly on the bar that open no menu are skipped.
std::vector<int> CommandsOf(const QMenuBar &bar) {
    std::vector<int> ids;
    for (QAction *action : bar.actions())
        if (QMenu *menu = action->menu())
            CollectActions(*menu, ids);
    return ids;
}

} // namespace lacewyn
