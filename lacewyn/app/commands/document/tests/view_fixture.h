/*
 * Builds a chart document in memory, shows it in a real view and drives it with synthetic mouse
 * events. A test calls Open first, since the helpers for points and events use the view that it
 * makes. CellPoint and CornerPoint turn chart coordinates into viewport pixels, and Press, Move
 * and Release send events at those pixels. UndoDepth and StitchedCells then read the effect back
 * from the document, so a test can compare plain values and need not look at the screen.
 */
#pragma once
// The fixture chart in an offscreen pattern view: 20 x 12 cells with a base layer, a layer at
// scale 500 and a text layer, the editing tools bound to the view, at 1:1 or 1:2.
#include "doc/doc_fixtures.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/render/tools/chart_tools.h>
#include <lacewyn/view/chart_tool_binding.h>
#include <lacewyn/view/lacewyn40_view.h>
#include <platform/testing/test_application.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTest>

#include <set>

namespace lacewyn::testing_support {

// Widgets need a QApplication. As a base class, this makes one before the constructors of the
// bases after it run.
struct WidgetApp {
    WidgetApp() { platform::testing::EnsureApplication<QApplication>("charttools-test"); }
};

// Reports itself as off and drops the events it is handed, so the view has a selection object to
// call but no selection takes part in a test.
class NoSelection : public ViewSelection {
public:
    bool IsOn() const override { return false; }
    int Shape() const override { return -1; }
    void OnMouseDown(unsigned, QPoint, CLacewyn40View &) override {}
    void OnMouseUp(unsigned, QPoint, CLacewyn40View &) override {}
    void OnMouseMove(unsigned, QPoint, CLacewyn40View &) override {}
    void OnDoubleClick(unsigned, QPoint, CLacewyn40View &) override {}
    void SetView(CLacewyn40View *) override {}
};

// Counts the filled snapshots, not the slots: a list of snapshot, null, snapshot gives 2.
inline int UndoDepth(const CLacewyn40Doc &doc) {
    int depth = 0;
    for (const auto &snapshot : doc.m_undo)
        depth += snapshot != nullptr;
    return depth;
}

// A cell counts as stitched when the empty bit in its second byte is clear. The set orders itself
// by x, then y, so two results can be compared whatever the scan order was.
inline std::set<std::pair<int, int>> StitchedCells(const WAPtr &grid) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < grid->GetH(); ++y)
        for (int x = 0; x < grid->GetW(); ++x)
            if (!(Cell(grid, x, y)[1] & kEmptyBit))
                out.insert({x, y});
    return out;
}

// The widget application comes first, before the test application makes a plain GUI one.
class ChartViewTest : private WidgetApp, public DocTest {
protected:
    // The layer constants are positions in m_layers: Open pushes the scaled layer first and the
    // text layer second, after the base layer at 0. With baseOnly neither exists.
    static constexpr int kColumns = 20;
    static constexpr int kRows = 12;
    static constexpr int kScaledLayer = 1;
    static constexpr int kTextLayer = 2;

    // zoomDenominator 1000 shows the chart at 1:1, 2000 at 1:2.
    void Open(int zoomDenominator, bool baseOnly = false) {
        doc = NewChart(kColumns, kRows);
        // The cells below use flosses 3 and 4 and the current floss is 2, so indices up to 4 must
        // exist. A longer list is left as it is.
        if (doc->m_params.flosses.size() < 5)
            doc->m_params.flosses.resize(5);
        doc->m_params.currentFloss = 2;
        if (!baseOnly) {
            auto scaled = std::make_unique<CLayer>(8, 8);
            scaled->position = QPoint(10, 2);
            scaled->scaleX = scaled->scaleY = 500;
            SetCell(scaled->first, 0, 0, {3, 0, 0});
            doc->m_layers.push_back(std::move(scaled));
            auto text = std::make_unique<CLayer>(6, 3);
            text->position = QPoint(2, 8);
            text->textLayer = 1;
            text->text = QStringLiteral("Hi");
            SetCell(text->first, 1, 1, {4, 0, 0});
            doc->m_layers.push_back(std::move(text));
        }
        // Editing starts on the base layer, and the stitch image is rebuilt once the layers are in
        // place.
        doc->SetCurrentLayer(0);
        doc->RebuildStitchImage();
        tools = std::make_unique<ChartTools>(*doc);
        binding = std::make_unique<ChartToolBinding>(*tools);
        // The tools are made from the document, the binding from the tools and the view from the
        // binding, so this order is fixed.
        view =
            std::make_unique<CLacewyn40View>(*doc, ViewServices{binding.get(), &selection, nullptr, nullptr});
        ui.view = view.get();
        view->resize(400, 300);
        view->show();
        // A value other than 1000 takes the initial zoom; the number itself sets no scale.
        if (zoomDenominator == 1000)
            view->ActualSize();
        else
            view->InitialZoom();
    }

    // The middle of a chart cell and a grid point, in the viewport's pixels.
    QPoint CellPoint(QPoint cell) const {
        // CellToClient gives the cell's lower left corner and pixel y grows downwards, so half a
        // height is subtracted. A 10 x 10 pixel cell with its corner at (30, 90) gives (35, 85).
        const ViewGeometry g = view->Geometry();
        return g.CellToClient(cell.x(), cell.y()) + QPoint(g.CellWidth() / 2, -g.CellHeight() / 2);
    }
    QPoint CornerPoint(QPoint corner) const { return view->Geometry().CellToClient(corner.x(), corner.y()); }

    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(view->viewport(), button, mods, at);
    }
    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseRelease(view->viewport(), button, mods, at);
    }
    // Moves carry their buttons and modifiers explicitly.
    void Move(QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {}) {
        // In Qt a move has no button of its own; the held ones go in the separate buttons
        // argument. sendEvent returns after delivery, so a test can check the result at once.
        QMouseEvent event(QEvent::MouseMove, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)),
                          Qt::NoButton, buttons, mods);
        QCoreApplication::sendEvent(view->viewport(), &event);
    }

    // A small project file holding a 3 x 2 chart with every cell stitched in floss 1.
    QString WriteMotif(const QString &path) {
        // The motif is a document of its own, so the chart under test is not touched. The path is
        // handed back for use within a call.
        auto motif = NewChart(3, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                SetCell(motif->m_layers[0]->first, x, y, {1, 0, 0});
        motif->RebuildStitchImage();
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        WriteProject(*motif, file);
        return path;
    }

    // Destruction runs in reverse order: view, binding, tools, document, then the selection. Each
    // object goes before those it was built from.
    NoSelection selection;
    std::unique_ptr<CLacewyn40Doc> doc;
    std::unique_ptr<ChartTools> tools;
    std::unique_ptr<ChartToolBinding> binding;
    std::unique_ptr<CLacewyn40View> view;
};

} // namespace lacewyn::testing_support
