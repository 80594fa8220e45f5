/*
 * Carries out the document's editing commands, from tool and pen choice to preparing, selecting,
 * undoing and flattening. Registrations pairs the ids with handlers; Run looks an id up in those
 * rows and skips the rules, while Update works out a state from freshly read facts. The handlers
 * that prepare, fill, clear or flatten push an undo step before they alter the document. The rows
 * capture this and the object holds references to the document and the tools, so all three must
 * outlive the rows.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/document/document_commands.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/commands/document/document_command_ids.h>
#include <lacewyn/commands/state/command_rules.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/render/tools/chart_tools.h>
#include <lacewyn/render/tools/selection_mask.h>

#include <QCursor>

namespace lacewyn {

using namespace document_commands;

namespace {

constexpr int kStitchStep = 3;

} // namespace

DocumentCommands::DocumentCommands(CLacewyn40Doc &doc, ChartTools &tools) : m_doc(doc), m_tools(tools) {}

std::vector<CommandRegistration> DocumentCommands::Registrations() {
    // Pen ids map to widths by their offset: kPenWidth1 gives 1 and kPenWidth1 + 4 gives 5, so the
    // ids must stay consecutive.
    std::vector<CommandRegistration> rows{
        {kPenWidth1, {.run = [this](int id) { SetPenWidth(id - kPenWidth1 + 1); }}, kPenWidth10},
        {kMoveLayers, {.run = [this](int) { EndTool(); }}},
        {kEndTool, {.run = [this](int) { EndTool(); }}},
        {kPenRound, {.run = [this](int) { SetPenShape(1); }}},
        {kPenSquare, {.run = [this](int) { SetPenShape(0); }}},
        {kPenSizeMenu, {.run = [this](int) { PopUpMenu(IDR_PEN_SIZE_MENU); }}},
        {kPenShapeMenu, {.run = [this](int) { PopUpMenu(IDR_PEN_SHAPE_MENU); }}},
        {kShowAsDigits, {.run = [this](int) { SetSymbolMode(1); }}},
        {kShowAsSymbols, {.run = [this](int) { SetSymbolMode(0); }}},
        {kCanvasBackground, {.run = [this](int) { ChooseCanvasBackground(); }}},
        {kPrepare, {.run = [this](int) { Prepare(); }}},
        {kSelectAll, {.run = [this](int) { SelectAll(); }}},
        {kSelectNone, {.run = [this](int) { SelectNone(); }}},
        {kSelectInvert, {.run = [this](int) { SelectInvert(); }}},
        {kClearSelection, {.run = [this](int) { ClearSelection(); }}},
        {kFillSelection, {.run = [this](int) { FillSelection(); }}},
        {kUndo, {.run = [this](int) { Undo(); }}},
        {kRedo, {.run = [this](int) { Redo(); }}},
        // The wizard's continuation is the only command of the group an optional piece serves.
        {kContinueWizard,
         {.run = [this](int) { ContinueWizard(); }, .service = [this] { return CanContinueWizard(); }}},
        {kFlattenImage, {.run = [this](int) { FlattenImage(); }}},
    };
    for (const ToolCommand &c : kToolCommands)
        rows.push_back({c.id, {.run = [this, tool = c.tool](int) { ChooseTool(tool); }}});
    return rows;
}

void DocumentCommands::ContinueWizard() {
    // Calling an empty std::function throws, so a direct call without a continuation does nothing.
    if (m_continueWizard)
        m_continueWizard();
}

// False means that no handler ran. A handler that throws has its message shown and still answers
// true, so PopUpMenu does not send that command a second time.
bool DocumentCommands::Run(int id) {
    return RunRegistered(Registrations(), id, DocumentFailureReport(m_doc));
}

// The returned function keeps a reference to the document, which must outlive every copy of it.
CommandFailureReport DocumentFailureReport(CLacewyn40Doc &doc) {
    return
        [&doc](int, const QString &message) { doc.Ui().MessageBoxText(message, MB_OK | MB_ICONEXCLAMATION); };
}

void DocumentCommands::ChooseTool(int tool) {
    m_tools.ChooseTool(tool);
    if (m_resetSelectShape)
        m_resetSelectShape();
}

void DocumentCommands::EndTool() {
    m_tools.EndTool(m_view);
}

void DocumentCommands::SetPenWidth(int width) {
    // The width is saved at once and takes no undo step; SetPenShape works the same way.
    m_doc.m_params.penWidth = width;
    m_doc.m_params.WriteSettings();
}

void DocumentCommands::SetPenShape(int shape) {
    m_doc.m_params.penShape = shape;
    m_doc.m_params.WriteSettings();
}

void DocumentCommands::PopUpMenu(int menuId) {
    const QPoint at = m_cursorPosition ? m_cursorPosition() : QCursor::pos();
    const int chosen = m_doc.Ui().TrackContextMenu(menuId, at);
    // Zero means nothing was chosen. A command of this group runs here, and one that Run does not
    // know goes out through the UI, so a choice is not run twice.
    if (chosen && !Run(chosen))
        m_doc.Ui().SendCommand(chosen);
}

void DocumentCommands::SetSymbolMode(int asDigits) {
    App().Options().symbolsAsDigits = asDigits;
    m_doc.Ui().UpdateCurrentColor();
    // The mode is an application option, and the views are redrawn only in the two display modes
    // named here.
    if (m_doc.m_nDisplayMode == DISPLAY_SYMBOLS || m_doc.m_nDisplayMode == DISPLAY_BLOCKS_SYMBOLS)
        m_doc.UpdateAllViews();
}

void DocumentCommands::ChooseCanvasBackground() {
    const auto &c = m_doc.m_params.canvasColor;
    uint32_t chosen = 0;
    // Packs the channels as 0xRRGGBB, so {0x12, 0x34, 0x56} becomes 0x123456. A cancelled dialog
    // returns before the undo step and leaves the document as it was.
    if (!m_doc.Ui().ChooseColor(uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2], &chosen))
        return;
    m_doc.PushUndo();
    // Each cast keeps the low eight bits: 0x123456 >> 8 is 0x1234, which is stored as 0x34.
    m_doc.m_params.canvasColor = {static_cast<uint8_t>(chosen >> 16), static_cast<uint8_t>(chosen >> 8),
                                  static_cast<uint8_t>(chosen)};
    m_doc.m_params.WriteSettings();
    // The bitmaps are rebuilt and scaled before the views redraw, and both steps need the new
    // colour in place.
    m_doc.m_params.BuildStitchBitmaps();
    m_doc.ScaleCellBitmaps();
    m_doc.UpdateAllViews();
}

void DocumentCommands::Prepare() {
    // Asked before anything changes, so a refusal leaves the document and its undo steps alone.
    if (!m_doc.ConfirmReconvert())
        return;
    m_doc.PushUndo();
    m_doc.ConvertPicture(0);
    m_doc.Ui().UpdateCurrentColor();
    // Without a stitch image after the conversion there is nothing to show, so the display mode,
    // zoom and step stay as they are.
    if (!m_doc.m_pStitchImage)
        return;
    if (m_doc.m_bPictureEditing)
        m_doc.FinishPictureEditing();
    m_doc.m_nDisplayMode = DISPLAY_STITCHES;
    m_doc.UpdateAllViews();
    m_doc.ZoomViewsToActualSize();
    m_doc.UpdateAllViewLayouts();
    m_doc.GoToStep(kStitchStep);
    m_doc.UpdatePalettes();
}

void DocumentCommands::SelectAll() {
    FRAGMENT everything = CreateEmptyFrg(1);
    m_doc.SetSelection(everything);
    // The fragment is created here and deleted here once SetSelection has taken what it needs.
    DeleteFragment(everything);
    SelectionChanged();
    m_doc.UpdateAllViews();
}

void DocumentCommands::SelectNone() {
    // A null selection means there is none, so neither the listener nor the views are bothered.
    if (!m_doc.m_selection)
        return;
    m_doc.SetSelection(nullptr);
    SelectionChanged();
    m_doc.UpdateAllViews();
}

void DocumentCommands::SelectInvert() {
    if (!m_doc.m_selection)
        return;
    // Only the inversion flag flips, from 0 to 1 or back, so inverting twice restores the first
    // selection.
    SetFrgInversion(m_doc.m_selection, IsFrgInverted(m_doc.m_selection) ? 0 : 1);
    SelectionChanged();
    m_doc.UpdateAllViews();
}

void DocumentCommands::SelectionChanged() {
    if (m_selectionChanged)
        m_selectionChanged();
}

// The shared path of ClearSelection and FillSelection. The undo step comes before the layers
// change, and the stitch image is rebuilt from them before the views and palettes refresh. The
// operation gets only layers that are both visible and current; an invalid mask leaves the layers
// untouched.
template <typename Operation> void DocumentCommands::ChangeSelection(Operation operation) {
    const SelectionMask mask(m_doc.m_selection, m_doc.ChartRect().size());
    m_doc.PushUndo();
    m_doc.m_bChartEdited = 1;
    if (mask.IsValid())
        for (const auto &layer : m_doc.m_layers)
            if (layer->visible && layer->current)
                operation(*layer, mask.Selection());
    m_doc.RebuildStitchImage();
    m_doc.UpdateAllViews();
    m_doc.UpdatePalettes();
}

void DocumentCommands::ClearSelection() {
    // Checked before ChangeSelection, so a missing selection brings a message and no undo step.
    if (!m_doc.m_selection) {
        m_doc.Ui().MessageBoxId(IDS_SELECT_REGION_FIRST, MB_OK);
        return;
    }
    ChangeSelection([](CLayer &layer, const ChartSelection &selection) { layer.ClearSelection(selection); });
}

void DocumentCommands::FillSelection() {
    // Read once up front, so the layers all get the same floss and kind. The lambda may hold them
    // by reference because ChangeSelection calls it before returning.
    const int floss = m_doc.m_params.currentFloss, kind = m_doc.GetCurrentStitchKind();
    ChangeSelection(
        [&](CLayer &layer, const ChartSelection &selection) { layer.FillSelection(selection, floss, kind); });
}

void DocumentCommands::Undo() {
    // Picture editing has its own undo and redo. Redo tests the same flag, so both commands work
    // on the same history while the mode lasts.
    if (m_doc.m_bPictureEditing)
        m_doc.UndoPicture();
    else
        m_doc.Undo();
    m_doc.UpdateAllViews();
    m_doc.UpdatePalettes();
}

void DocumentCommands::Redo() {
    if (m_doc.m_bPictureEditing)
        m_doc.RedoPicture();
    else
        m_doc.Redo();
    m_doc.UpdateAllViews();
    m_doc.UpdatePalettes();
}

void DocumentCommands::FlattenImage() {
    // Both images are sources for the new layer, so if either is missing nothing changes and no
    // undo step is pushed.
    if (!m_doc.m_pStitchImage || !m_doc.m_pSecondPlane)
        return;
    m_doc.PushUndo();
    auto layer = std::make_unique<CLayer>();
    layer->SetFromDocument(m_doc.m_pStitchImage, m_doc.m_pSecondPlane, m_doc.m_backStitches,
                           m_doc.m_frenchKnots, m_doc.m_params);
    layer->SetFlossArray(&m_doc.m_params.flosses);
    layer->current = 1;
    // The old layers go only after the new one has been filled from the document. It then becomes
    // the sole layer, hence index 0.
    m_doc.RemoveAllLayers();
    m_doc.m_layers.push_back(std::move(layer));
    m_doc.SetCurrentLayer(0);
    m_doc.m_bChartEdited = 1;
}

std::optional<DocumentCommandState> DocumentCommands::Update(int id) {
    // Ids outside this group answer nullopt before any facts are read.
    if (!FindRegistration(Registrations(), id))
        return std::nullopt;
    CommandFacts facts;
    ReadCommandFacts({.doc = &m_doc}, facts);
    const CommandRuleAnswer answer = AnswerCommandRule(FindDocumentCommandRule(id), facts, id);
    // The wizard's continuation is the only command of the group an optional piece serves.
    const bool served = !answer.needsService || (id == kContinueWizard && CanContinueWizard());
    // A missing service clears both flags whatever the rule says: enabled true with served false
    // gives false.
    return DocumentCommandState{answer.enabled && served, answer.checked && served};
}

} // namespace lacewyn
