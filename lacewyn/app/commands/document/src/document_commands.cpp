#include <lacewyn/command_ids.h>
#include <lacewyn/commands/document/document_commands.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/commands/document/document_command_ids.h>
#include <lacewyn/commands/state/command_rules.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/render/tools/chart_tools.h>
#include <lacewyn/render/tools/selection_mask.h>

#include <kvwa/refobj.h>

#include <QCursor>

#include <algorithm>
#include <new>

namespace lacewyn {

using namespace document_commands;

namespace {

constexpr int kStitchStep = 3;

int ToolOfCommand(int id) {
    for (const ToolCommand &c : kToolCommands)
        if (c.id == id)
            return c.tool;
    return -1;
}

} // namespace

DocumentCommands::DocumentCommands(CLacewyn40Doc &doc, ChartTools &tools) : m_doc(doc), m_tools(tools) {}

const std::vector<int> &DocumentCommands::CommandIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> out;
        for (const ToolCommand &c : kToolCommands)
            out.push_back(c.id);
        for (int id = kPenWidth1; id <= kPenWidth10; ++id)
            out.push_back(id);
        for (int id :
             {kMoveLayers, kEndTool, kPenRound, kPenSquare, kPenSizeMenu, kPenShapeMenu, kShowAsDigits,
              kShowAsSymbols, kCanvasBackground, kPrepare, kSelectAll, kSelectNone, kSelectInvert,
              kClearSelection, kFillSelection, kUndo, kRedo, kContinueWizard, kFlattenImage})
            out.push_back(id);
        return out;
    }();
    return ids;
}

bool DocumentCommands::Run(int id) {
    const std::vector<int> &ids = CommandIds();
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        return false;
    RunShowingFailures(m_doc, [&] { RunUnguarded(id); });
    return true;
}

void RunShowingFailures(CLacewyn40Doc &doc, const std::function<void()> &handler) {
    QString problem;
    try {
        handler();
        return;
    } catch (const std::bad_alloc &) {
        problem = QStringLiteral("Not enough memory to complete the operation.");
    } catch (const KvWA2000::Except &) {
        // What the work-area library throws is a failed allocation or bad sizes from one.
        problem = QStringLiteral("Not enough memory to complete the operation.");
    } catch (const std::exception &e) {
        problem = QString::fromLocal8Bit(e.what());
    }
    doc.Ui().MessageBoxText(problem, MB_OK | MB_ICONEXCLAMATION);
}

void DocumentCommands::RunUnguarded(int id) {
    if (const int tool = ToolOfCommand(id); tool >= 0)
        return ChooseTool(tool);
    if (id >= kPenWidth1 && id <= kPenWidth10)
        return SetPenWidth(id - kPenWidth1 + 1);
    switch (id) {
    case kMoveLayers:
    case kEndTool:
        return EndTool();
    case kPenRound:
        return SetPenShape(1);
    case kPenSquare:
        return SetPenShape(0);
    case kPenSizeMenu:
        return PopUpMenu(IDR_PEN_SIZE_MENU);
    case kPenShapeMenu:
        return PopUpMenu(IDR_PEN_SHAPE_MENU);
    case kShowAsDigits:
        return SetSymbolMode(1);
    case kShowAsSymbols:
        return SetSymbolMode(0);
    case kCanvasBackground:
        return ChooseCanvasBackground();
    case kPrepare:
        return Prepare();
    case kSelectAll:
        return SelectAll();
    case kSelectNone:
        return SelectNone();
    case kSelectInvert:
        return SelectInvert();
    case kClearSelection:
        return ClearSelection();
    case kFillSelection:
        return FillSelection();
    case kUndo:
        return Undo();
    case kRedo:
        return Redo();
    case kContinueWizard:
        if (m_continueWizard)
            m_continueWizard();
        return;
    case kFlattenImage:
        return FlattenImage();
    default:
        return;
    }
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
    if (chosen && !Run(chosen))
        m_doc.Ui().SendCommand(chosen);
}

void DocumentCommands::SetSymbolMode(int asDigits) {
    App().Options().symbolsAsDigits = asDigits;
    m_doc.Ui().UpdateCurrentColor();
    if (m_doc.m_nDisplayMode == DISPLAY_SYMBOLS || m_doc.m_nDisplayMode == DISPLAY_BLOCKS_SYMBOLS)
        m_doc.UpdateAllViews();
}

void DocumentCommands::ChooseCanvasBackground() {
    const auto &c = m_doc.m_params.canvasColor;
    uint32_t chosen = 0;
    if (!m_doc.Ui().ChooseColor(uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2], &chosen))
        return;
    m_doc.PushUndo();
    m_doc.m_params.canvasColor = {static_cast<uint8_t>(chosen >> 16), static_cast<uint8_t>(chosen >> 8),
                                  static_cast<uint8_t>(chosen)};
    m_doc.m_params.WriteSettings();
    m_doc.m_params.BuildStitchBitmaps();
    m_doc.ScaleCellBitmaps();
    m_doc.UpdateAllViews();
}

void DocumentCommands::Prepare() {
    if (!m_doc.ConfirmReconvert())
        return;
    m_doc.PushUndo();
    m_doc.ConvertPicture(0);
    m_doc.Ui().UpdateCurrentColor();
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
    DeleteFragment(everything);
    m_doc.UpdateAllViews();
}

void DocumentCommands::SelectNone() {
    if (!m_doc.m_selection)
        return;
    m_doc.SetSelection(nullptr);
    m_doc.UpdateAllViews();
}

void DocumentCommands::SelectInvert() {
    if (!m_doc.m_selection)
        return;
    SetFrgInversion(m_doc.m_selection, IsFrgInverted(m_doc.m_selection) ? 0 : 1);
    m_doc.UpdateAllViews();
}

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
    if (!m_doc.m_selection) {
        m_doc.Ui().MessageBoxId(IDS_SELECT_REGION_FIRST, MB_OK);
        return;
    }
    ChangeSelection([](CLayer &layer, const ChartSelection &selection) { layer.ClearSelection(selection); });
}

void DocumentCommands::FillSelection() {
    const int floss = m_doc.m_params.currentFloss, kind = m_doc.GetCurrentStitchKind();
    ChangeSelection(
        [&](CLayer &layer, const ChartSelection &selection) { layer.FillSelection(selection, floss, kind); });
}

void DocumentCommands::Undo() {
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
    if (!m_doc.m_pStitchImage || !m_doc.m_pSecondPlane)
        return;
    m_doc.PushUndo();
    auto layer = std::make_unique<CLayer>();
    layer->SetFromDocument(m_doc.m_pStitchImage, m_doc.m_pSecondPlane, m_doc.m_backStitches,
                           m_doc.m_frenchKnots, m_doc.m_params);
    layer->SetFlossArray(&m_doc.m_params.flosses);
    layer->current = 1;
    m_doc.RemoveAllLayers();
    m_doc.m_layers.push_back(std::move(layer));
    m_doc.SetCurrentLayer(0);
    m_doc.m_bChartEdited = 1;
}

std::optional<DocumentCommandState> DocumentCommands::Update(int id) const {
    const std::vector<int> &ids = CommandIds();
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        return std::nullopt;
    CommandFacts facts;
    ReadCommandFacts({.doc = &m_doc}, facts);
    const CommandRuleAnswer answer = AnswerCommandRule(FindDocumentCommandRule(id), facts, id);
    // The wizard's continuation is the only command of the group an optional piece serves.
    const bool served = !answer.needsService || (id == kContinueWizard && CanContinueWizard());
    return DocumentCommandState{answer.enabled && served, answer.checked && served};
}

} // namespace lacewyn
