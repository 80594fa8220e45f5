// The mouse handlers: which tool does what on press, move and release.
#include <lacewyn/render/tools/chart_tools.h>

#include "tool_support.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/render/tools/edit_tool.h>
#include <lacewyn/render/tools/mouse_flags.h>

#include <new>

namespace lacewyn {

namespace {

constexpr int kChartContextMenu = 211;

bool IsPenLikeTool(int tool) {
    // This is a range test, so it depends on the order of the tool constants.
    return tool >= TOOL_PEN && tool <= TOOL_FILLED_ELLIPSE;
}

} // namespace

ChartTools::ChartTools(CLacewyn40Doc &doc) : m_doc(doc) {}

ChartTools::~ChartTools() = default;

// Runs a handler and turns its exceptions into a message box, so none of them reaches the caller.
// Input that is dropped or has failed counts as handled.
template <typename Handler> bool ChartTools::Guarded(Handler handler) {
    // Input arriving while a prompt of ours is open belongs to no gesture.
    if (m_promptOpen)
        return true;
    QString problem;
    try {
        return handler();
    } catch (const std::bad_alloc &) {
        problem = QStringLiteral("Not enough memory to complete the operation.");
    } catch (const std::exception &e) {
        problem = QString::fromLocal8Bit(e.what());
    }
    // A failed gesture is abandoned, so later moves don't carry on with it. The message comes
    // after the catch blocks, when the exception object is already gone, and with m_promptOpen
    // raised so that input arriving meanwhile is ignored.
    m_drag.shapeDrag = m_drag.stroking = false;
    FlagScope prompt(m_promptOpen);
    m_doc.Ui().MessageBoxText(problem, MB_OK | MB_ICONEXCLAMATION);
    return true;
}

int ChartTools::ConfirmDraw() {
    // The flag is up while the document asks, so Guarded drops mouse input that arrives before the
    // answer. Nonzero lets the press go ahead.
    FlagScope prompt(m_promptOpen);
    return m_doc.ConfirmDrawOnLayer();
}

bool ChartTools::OnTextLayer() const {
    const CLayer *layer = m_doc.GetCurrentLayer();
    return layer && layer->textLayer;
}

bool ChartTools::OnToolButtonDown(unsigned flags, QPoint point, ToolView &view) {
    return Guarded([&] { return ButtonDown(flags, point, view); });
}

bool ChartTools::OnToolMouseMove(unsigned flags, QPoint point, ToolView &view) {
    return Guarded([&] { return MouseMove(flags, point, view); });
}

bool ChartTools::OnToolButtonUp(unsigned flags, QPoint point, ToolView &view) {
    return Guarded([&] { return ButtonUp(flags, point, view); });
}

bool ChartTools::OnToolDoubleClick(unsigned, QPoint point, ToolView &view) {
    return Guarded([&] { return DoubleClick(point, view); });
}

bool ChartTools::OnToolRightButtonDown(unsigned flags, QPoint point, ToolView &view) {
    return Guarded([&] { return RightButtonDown(flags, point, view); });
}

bool ChartTools::OnToolRightButtonUp(unsigned, QPoint, ToolView &) {
    // This handler doesn't go through Guarded and so makes the prompt check itself.
    if (m_promptOpen)
        return true;
    m_drag.stroking = false;
    const int tool = m_doc.m_nTool;
    if (IsPenLikeTool(tool) || (tool >= TOOL_BACKSTITCH && tool <= TOOL_SHORT_DOUBLE_BACKSTITCH)) {
        m_doc.UpdatePalettes();
        return true;
    }
    return false;
}

bool ChartTools::ButtonDown(unsigned flags, QPoint point, ToolView &view) {
    // Shift is read afresh on each press, move and release, so it can change in the middle of a
    // stroke.
    m_doc.m_bBrushOverwrite = (flags & MK_SHIFT) != 0;
    const int tool = m_doc.m_nTool;
    switch (tool) {
    case TOOL_MOVE:
    case TOOL_NEUTRAL:
        return BeginMove(point, view);
    case TOOL_PEN:
    case TOOL_ERASER:
    case TOOL_FRENCH_KNOT:
        if (ConfirmDraw()) {
            // Undo is pushed at the press, before the first change; MouseMove pushes none of its
            // own as the stroke goes on.
            m_doc.PushUndo();
            if (tool == TOOL_FRENCH_KNOT)
                AddKnotAt(point.x(), point.y(), view);
            else
                BeginStroke(point, view, tool == TOOL_ERASER);
        }
        return true;
    case TOOL_BACKSTITCH_ERASER:
        if (ConfirmDraw())
            EraseBackStitchAt(point, view);
        return true;
    case TOOL_KNOT_ERASER:
        if (ConfirmDraw())
            EraseKnotAt(point, view);
        return true;
    case TOOL_SHORT_BACKSTITCH:
    case TOOL_SHORT_DOUBLE_BACKSTITCH:
        if (ConfirmDraw()) {
            // The press only records where the run starts; stitches come from ShortBackStitchStep
            // as the mouse moves.
            m_drag.runLast = point;
            m_drag.runStarted = false;
        }
        return true;
    default:
        if (!IsShapeDragTool(tool))
            return false;
        if (ConfirmDraw()) {
            // Anchor and end start out equal, so a release without a move commits a shape on a
            // single point. feedbackDrawn is cleared because the first move would otherwise toggle
            // a band that was never drawn.
            m_drag.anchor = m_drag.end = point;
            m_drag.shapeDrag = true;
            m_drag.feedbackDrawn = false;
            view.CaptureMouse();
        }
        return true;
    }
}

bool ChartTools::MouseMove(unsigned flags, QPoint point, ToolView &view) {
    m_doc.m_bBrushOverwrite = (flags & MK_SHIFT) != 0;
    const int tool = m_doc.m_nTool;
    // The motif follows the pointer whether or not a button is down.
    if (tool == TOOL_MOTIF_STAMP) {
        TrackMotif(point, view);
        view.OnToolDrag();
        return true;
    }
    const bool left = flags & MK_LBUTTON;
    const bool drawable = !OnTextLayer();
    // Tested before the tool switch, so a right drag erases with the shape tools as well as with
    // the pen.
    if ((flags & MK_RBUTTON) && drawable && IsPenLikeTool(tool)) {
        StrokeTo(point, view, true);
        return true;
    }
    if (IsNeutralTool(tool)) {
        const bool handled = MoveObject(point, view);
        if (handled)
            view.OnToolDrag();
        return handled;
    }
    switch (tool) {
    case TOOL_PEN:
    case TOOL_ERASER:
        // A move without the left button, or on a text layer, ends the stroke, which covers a
        // release that this view did not get.
        if (left && drawable)
            StrokeTo(point, view, tool == TOOL_ERASER);
        else
            m_drag.stroking = false;
        break;
    case TOOL_SHORT_BACKSTITCH:
    case TOOL_SHORT_DOUBLE_BACKSTITCH:
        if (left && drawable)
            ShortBackStitchStep(point, view);
        break;
    case TOOL_FRENCH_KNOT:
        if (left && drawable)
            AddKnotAt(point.x(), point.y(), view);
        break;
    default:
        if (IsShapeDragTool(tool) && m_drag.shapeDrag && drawable) {
            // The old band goes before the end point moves.
            if (m_drag.feedbackDrawn)
                DrawBand(view);
            // Squaring is worked out at every move, so pressing or letting go of Shift during the
            // drag shows at the next one.
            m_drag.end = SquaredEnd(point, flags);
            DrawBand(view);
        }
        break;
    }
    view.OnToolDrag();
    return true;
}

bool ChartTools::ButtonUp(unsigned flags, QPoint point, ToolView &view) {
    m_doc.m_bBrushOverwrite = (flags & MK_SHIFT) != 0;
    const int tool = m_doc.m_nTool;
    m_drag.stroking = false;
    switch (tool) {
    case TOOL_MOTIF_STAMP:
        StampMotifAtAnchor(point, view);
        return true;
    case TOOL_MOVE:
    case TOOL_NEUTRAL:
        return EndMove(point, view);
    case TOOL_PEN:
    case TOOL_ERASER:
    case TOOL_BACKSTITCH_ERASER:
    case TOOL_FRENCH_KNOT:
        // The palettes are refreshed once at the end of the stroke, and the release is still
        // reported as not handled.
        m_doc.UpdatePalettes();
        return false;
    case TOOL_PICK_COLOR:
        m_doc.PickColorAt(point.x(), point.y(), view);
        return true;
    case TOOL_STITCH_INFO: {
        // Mouse capture is given up before the stitch information is shown, and the flag holds off
        // tool input until that call returns.
        if (view.HoldsMouse())
            view.ReleaseMouse();
        FlagScope prompt(m_promptOpen);
        m_doc.ShowStitchInfoAt(point.x(), point.y(), view);
        return true;
    }
    case TOOL_CHANGE_THREAD:
    case TOOL_CLEAR_THREAD:
        ThreadAt(point.x(), point.y(), view, tool == TOOL_CHANGE_THREAD);
        m_doc.UpdatePalettes();
        return true;
    case TOOL_TEXT:
        if (view.HoldsMouse())
            view.ReleaseMouse();
        if (m_doc.Ui().TextDialogOpen())
            return true;
        // A null layer asks for a new text: the dialog starts empty and withParent is set.
        return OpenTextDialog(point, view, nullptr);
    default:
        if (!IsShapeDragTool(tool))
            return false;
        EndShapeDrag(point, flags, view);
        return true;
    }
}

// Serves both a new text and the editing of a layer's existing one. The three style options go in
// from the document's parameters and are stored back only on IDOK, so cancelling leaves them as
// they were.
bool ChartTools::OpenTextDialog(QPoint point, ToolView &view, CLayer *layer) {
    TextDialogRequest request;
    request.doc = &m_doc;
    request.view = &view;
    request.cell = view.ClientToCell(point);
    request.layer = layer;
    request.text = layer ? layer->text : QString();
    request.smooth = m_doc.Params().smoothText;
    request.filled = m_doc.Params().filledText;
    request.backstitch = m_doc.Params().backstitchText;
    request.withParent = layer == nullptr;
    int answer = IDCANCEL;
    {
        // The scope ends with the dialog, so m_promptOpen is restored before the answer is acted
        // on.
        FlagScope prompt(m_promptOpen);
        answer = m_doc.Ui().ShowTextDialog(request);
    }
    if (answer != IDOK) {
        if (!layer)
            m_doc.RefreshCurrentLayer();
        return false;
    }
    m_doc.m_params.smoothText = request.smooth;
    m_doc.m_params.filledText = request.filled;
    m_doc.m_params.backstitchText = request.backstitch;
    return true;
}

bool ChartTools::DoubleClick(QPoint point, ToolView &view) {
    if (m_doc.m_bPictureEditing)
        return false;
    CLayer *layer = m_doc.GetCurrentLayer();
    // Only a text layer reacts to a double click, by reopening its own text.
    if (!layer || !layer->textLayer)
        return false;
    return OpenTextDialog(point, view, layer);
}

bool ChartTools::RightButtonDown(unsigned flags, QPoint point, ToolView &view) {
    m_doc.m_bBrushOverwrite = (flags & MK_SHIFT) != 0;
    const int tool = m_doc.m_nTool;
    if (IsPenLikeTool(tool)) {
        // With these tools the right button erases, whichever of them is chosen. Undo comes before
        // the stroke, and m_bChartEdited is set only for layer 0, while the modified flag is set
        // for any layer.
        m_doc.PushUndo();
        if (m_doc.GetCurrentLayerIndex() == 0)
            m_doc.m_bChartEdited = 1;
        m_doc.SetModifiedFlag();
        BeginStroke(point, view, true);
        return true;
    }
    if (tool == TOOL_MOTIF_STAMP) {
        EndTool(&view);
        return true;
    }
    int command = 0;
    {
        // The menu runs with the flag raised, but the command is sent after the scope has closed;
        // otherwise tool input during the command would be dropped. Zero means there is nothing to
        // send.
        FlagScope prompt(m_promptOpen);
        command = m_doc.Ui().TrackContextMenu(kChartContextMenu, view.ClientToGlobal(point));
    }
    if (command)
        m_doc.Ui().SendCommand(command);
    return false;
}

bool ChartTools::OnToolSetCursor(ToolView &view) {
    const int tool = m_doc.m_nTool;
    if (!m_doc.GetCurrentLayer() || IsNeutralTool(tool))
        return false;
    // On a text layer the refusal cursor replaces the tool's own, except for picking a colour and
    // stitch information, which don't draw.
    const bool refused = OnTextLayer() && tool != TOOL_PICK_COLOR && tool != TOOL_STITCH_INFO;
    const int cursor = refused ? kTextLayerCursor : ToolCursorId(tool);
    // An id of zero means the tool has no cursor here, and false reports that none was set.
    if (!cursor)
        return false;
    view.SetToolCursor(cursor);
    return true;
}

} // namespace lacewyn
