#pragma once
// The document's editing tools: the mouse handlers the view calls first for every mouse message
// of its client area (each answers whether it took the message), the drag state between press
// and release, the rubber bands and drag images (as overlay state of the view), and the editing
// operations behind the tools. One per document; the document's m_nTool says which tool is on.
#include <lacewyn/render/tools/tool_view.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>

namespace lacewyn {

class CLacewyn40Doc;
class CLayer;

// Drag state kept between the messages of one gesture; client points.
struct ToolDragState {
    QPoint anchor{0, 0};
    QPoint end{0, 0};
    // Short-backstitch run: its last point and whether a segment (and the snapshot) was added.
    QPoint runLast{0, 0};
    bool runStarted = false;
    bool shapeDrag = false;
    // Object move of the neutral tool.
    bool moving = false;
    bool moveUndoPending = false;
    CLayer *moved = nullptr;
    int movedIndex = -1;
    // A band or drag image is on screen.
    bool feedbackDrawn = false;
    QRect dragImageRect;
    // Pen, eraser and right-button strokes: the last cell painted, so the next position is
    // joined to it.
    bool stroking = false;
    QPoint strokeCell{0, 0};
};

// The motif the stamp tool repeats: its file, size in cells and preview.
struct MotifStamp {
    QString path;
    int width = 0;
    int height = 0;
    QImage image;
};

class ChartTools {
public:
    explicit ChartTools(CLacewyn40Doc &doc);
    ~ChartTools();
    ChartTools(const ChartTools &) = delete;
    ChartTools &operator=(const ChartTools &) = delete;

    CLacewyn40Doc &Document() const { return m_doc; }
    const ToolDragState &Drag() const { return m_drag; }
    const MotifStamp &Motif() const { return m_motif; }
    // While a prompt of a handler is open, mouse input is ignored.
    bool PromptOpen() const { return m_promptOpen; }

    // Mouse handlers; flags hold MK_LBUTTON, MK_RBUTTON and MK_SHIFT of the event. They never
    // throw: a failure is shown and the document keeps its state.
    bool OnToolButtonDown(unsigned flags, QPoint point, ToolView &view);
    bool OnToolMouseMove(unsigned flags, QPoint point, ToolView &view);
    bool OnToolButtonUp(unsigned flags, QPoint point, ToolView &view);
    bool OnToolDoubleClick(unsigned flags, QPoint point, ToolView &view);
    bool OnToolRightButtonDown(unsigned flags, QPoint point, ToolView &view);
    bool OnToolRightButtonUp(unsigned flags, QPoint point, ToolView &view);
    // Sets the tool's cursor for the point under the mouse; false leaves it to the view.
    bool OnToolSetCursor(ToolView &view);

    // Tool choice: choosing the current tool turns it off (0). EndTool is "Move Layers" and Esc:
    // the drag and its feedback end and the tool becomes 0.
    void ChooseTool(int tool);
    void EndTool(ToolView *view);
    // Reads the motif at path for the stamp tool and makes it current; false (with the error
    // shown and nothing changed) when the file cannot be read.
    bool ChooseMotif(const QString &path, int colourMode);

    // Feedback: each draws (or, drawn again, removes) its figure in the overlay.
    void XorLine(ToolView &view);
    void XorCornerLine(ToolView &view);
    void XorRectangle(ToolView &view);
    void XorEllipse(ToolView &view);
    void XorFrame(ToolView &view, const QRect &client);
    void DrawDragImage(ToolView &view);
    void DrawDragImageAt(ToolView &view, QPoint at);
    void RemoveDragImage(ToolView &view);

    // Editing operations. PenStrokeAt, EraseAt, AddKnotAt, DeleteBackStitch and DeleteKnot push
    // no undo snapshot (the handler does); the others push one before changing anything.
    void PenStrokeAt(int x, int y, ToolView &view);
    void EraseAt(int x, int y, ToolView &view);
    void CommitLine(ToolView &view);
    void CommitRectangle(ToolView &view, bool filled);
    void CommitEllipse(ToolView &view, bool filled);
    void CommitBackStitch(ToolView &view, int thickness);
    void AddKnotAt(int x, int y, ToolView &view);
    void DeleteBackStitch(CLayer &layer, int index, ToolView &view);
    void DeleteKnot(CLayer &layer, int index, int x, int y, ToolView &view);
    void ChangeThreadAt(int x, int y, ToolView &view);
    void ClearThreadAt(int x, int y, ToolView &view);
    void ReplaceThread(int floss);
    void RemoveThread(int floss);
    // Repeats the blackwork project at path over the selection (everything without one) on the
    // visible current layer. False, with the error shown and the document unchanged, when the
    // project cannot be read.
    bool FillSelectionWithProject(const QString &path, int colourMode);
    // Stamps the motif with its bottom-left cell at chart cell (column, row).
    void StampMotifAt(int column, int row);

private:
    // Handlers without the exception guard.
    bool ButtonDown(unsigned flags, QPoint point, ToolView &view);
    bool MouseMove(unsigned flags, QPoint point, ToolView &view);
    bool ButtonUp(unsigned flags, QPoint point, ToolView &view);
    bool DoubleClick(QPoint point, ToolView &view);
    bool RightButtonDown(unsigned flags, QPoint point, ToolView &view);
    template <typename Handler> bool Guarded(Handler handler);
    int ConfirmDraw();
    bool OnTextLayer() const;

    // Pen and eraser strokes joined from the last delivered position.
    void StrokeTo(QPoint point, ToolView &view, bool erase);
    void BeginStroke(QPoint point, ToolView &view, bool erase);
    // Recomposes a chart rectangle of cells widened by margin cells and schedules its repaint.
    void RecomposeCells(QRect cells, int margin, ToolView &view);

    // Shape drags.
    using ShapeWalk = void (*)(int x1, int y1, int x2, int y2, bool filled, void (*visit)(int, int, void *),
                               void *data);
    void CommitShape(ToolView &view, ShapeWalk walk, bool filled);
    void DrawBand(ToolView &view);
    QPoint SquaredEnd(QPoint point, unsigned flags) const;
    void EndShapeDrag(QPoint point, unsigned flags, ToolView &view);
    void ShortBackStitchStep(QPoint point, ToolView &view);
    bool AddBackStitch(QPoint fromCorner, QPoint toCorner, int thickness, ToolView &view);
    void EraseBackStitchAt(QPoint point, ToolView &view);
    void EraseKnotAt(QPoint point, ToolView &view);

    // Object move and motif stamp.
    bool BeginMove(QPoint point, ToolView &view);
    bool MoveObject(QPoint point, ToolView &view);
    bool EndMove(QPoint point, ToolView &view);
    void ShiftMovedLayer(QPoint from, QPoint to, ToolView &view);
    void TrackMotif(QPoint point, ToolView &view);
    void StampMotifAtAnchor(QPoint point, ToolView &view);
    void ClearFeedback(ToolView &view);

    // Threads.
    void ThreadAt(int x, int y, ToolView &view, bool replace);
    void ApplyToSelection(int newFloss, int oldFloss);
    bool OpenTextDialog(QPoint point, ToolView &view, CLayer *layer);

    CLacewyn40Doc &m_doc;
    ToolDragState m_drag;
    MotifStamp m_motif;
    std::unique_ptr<CLacewyn40Doc> m_motifPiece;
    std::unique_ptr<QImage> m_moveImage;
    bool m_promptOpen = false;
};

// The cell walks of the shape commits, each calling visit(column, row) per cell.
using CellVisit = void (*)(int x, int y, void *data);
// One cell per step of the longer axis from (x1, y1) towards (x2, y2); the end cell itself only
// when includeEnd.
void WalkLine(int x1, int y1, int x2, int y2, bool includeEnd, CellVisit visit, void *data);
void WalkRectangle(int x1, int y1, int x2, int y2, bool filled, CellVisit visit, void *data);
void WalkEllipse(int x1, int y1, int x2, int y2, bool filled, CellVisit visit, void *data);
// The four quarter arcs of an ellipse outline inside the box of two cells.
void DrawEllipseOutline(int x1, int y1, int x2, int y2, CellVisit visit, void *data);

} // namespace lacewyn
