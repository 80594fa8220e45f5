/*
 * Sets up what the editing tests share and turns grids into sets of cells that can be compared.
 * ToolsTest owns the document, the tools working on it and the view; StitchedCells reads a grid
 * into a CellSet and Block builds the expected one. FillGrid writes a grid directly and pushes no
 * undo snapshot.
 */
#pragma once
// A 20 x 12 chart with the editing tools and a window-less view at 1:1.
#include "doc/doc_fixtures.h"
#include "fake_tool_view.h"

#include <lacewyn/render/tools/chart_tools.h>

#include <set>
#include <utility>

namespace lacewyn::testing_support {

using CellSet = std::set<std::pair<int, int>>;

// Slots of m_undo can be null, so its size is not the depth.
inline int UndoDepth(const CLacewyn40Doc &doc) {
    int depth = 0;
    for (const auto &snapshot : doc.m_undo)
        depth += snapshot != nullptr;
    return depth;
}

// Cells of a grid that are not empty.
inline CellSet StitchedCells(const WAPtr &grid) {
    CellSet out;
    for (int y = 0; y < grid->GetH(); ++y)
        for (int x = 0; x < grid->GetW(); ++x)
            if (!(Cell(grid, x, y)[1] & kEmptyBit))
                out.insert({x, y});
    return out;
}

inline CellSet Block(int left, int bottom, int width, int height) {
    CellSet out;
    for (int y = bottom; y < bottom + height; ++y)
        for (int x = left; x < left + width; ++x)
            out.insert({x, y});
    return out;
}

inline void FillGrid(const WAPtr &grid, std::array<uint8_t, 3> bytes) {
    for (int y = 0; y < grid->GetH(); ++y)
        for (int x = 0; x < grid->GetW(); ++x)
            SetCell(grid, x, y, bytes);
}

class ToolsTest : public DocTest {
protected:
    static constexpr int kColumns = 20;
    static constexpr int kRows = 12;

    ToolsTest() : doc(NewChart(kColumns, kRows)), tools(*doc), view(kColumns, kRows) {
        ui.view = &view;
        // Tests use floss indices up to 4, so at least five flosses must exist.
        if (doc->m_params.flosses.size() < 5)
            doc->m_params.flosses.resize(5);
        doc->m_params.currentFloss = 2;
        doc->m_params.drawStitch = 0;
    }

    CLayer &Base() { return *doc->m_layers[0]; }
    // Adds a layer of the given grid size, position and scale and makes it current.
    CLayer &AddLayer(int width, int height, QPoint position, int scale) {
        auto layer = std::make_unique<CLayer>(width, height);
        layer->position = position;
        layer->scaleX = layer->scaleY = scale;
        doc->m_layers.push_back(std::move(layer));
        doc->SetCurrentLayer(doc->GetLayerCount() - 1);
        // Stays valid when more layers are added, since the list holds pointers.
        return *doc->m_layers.back();
    }
    QPoint At(int column, int row) const { return view.CellCentre(column, row); }

    // Must stand before tools, which is built on *doc: members are built in this order and
    // destroyed in reverse.
    std::unique_ptr<CLacewyn40Doc> doc;
    ChartTools tools;
    FakeToolView view;
};

} // namespace lacewyn::testing_support
