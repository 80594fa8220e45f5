#pragma once
// A test application, and documents with small charts and pictures whose corners differ, so every
// orientation shows.
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <platform/testing/test_application.h>

#include <testing/test_appcontext.h>

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace lacewyn::testing_support {

using Bgr = std::array<uint8_t, 3>;

// Floss 0 red, 1 blue, 2 green; canvas cream.
inline const Bgr kRed{30, 20, 200}, kBlue{160, 40, 20}, kGreen{40, 150, 10}, kCanvas{196, 232, 255};

class ThumbnailTest : public ::testing::Test {
protected:
    ThumbnailTest() { platform::testing::EnsureApplication<QGuiApplication>("picturedisplay-test"); }

    std::unique_ptr<CLacewyn40Doc> NewDocument() {
        auto doc = std::make_unique<CLacewyn40Doc>();
        doc->m_params.flosses = {CFlossColor{{}, {}, {}, 321, 0, 200, 20, 30},
                                 CFlossColor{{}, {}, {}, 820, 1, 20, 40, 160},
                                 CFlossColor{{}, {}, {}, 700, 2, 10, 150, 40}};
        doc->m_params.canvasColor = {255, 232, 196};
        return doc;
    }

    // A grid of columns x rows, all cells floss 2 (green).
    static WAPtr NewGrid(int columns, int rows) {
        WAPtr grid(new KvWA2000::WA(WA_RGB, columns, rows, nullptr, false));
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                SetCell(grid, x, y, {2, 0, 0});
        return grid;
    }
    static void SetCell(const WAPtr &grid, int x, int y, std::array<uint8_t, 3> cell) {
        uint8_t *row = grid->GetAccess()->GetWriteRow(y);
        std::copy(cell.begin(), cell.end(), row + 3 * x);
    }
    static constexpr std::array<uint8_t, 3> kEmptyCell{0, 1, 0};

    // A chart document in a chart mode: floss 0 at the bottom-left cell, floss 1 at the top-right.
    std::unique_ptr<CLacewyn40Doc> NewChart(int columns, int rows) {
        auto doc = NewDocument();
        doc->m_pStitchImage = NewGrid(columns, rows);
        SetCell(doc->m_pStitchImage, 0, 0, {0, 0, 0});
        SetCell(doc->m_pStitchImage, columns - 1, rows - 1, {1, 0, 0});
        doc->m_nDisplayMode = DISPLAY_STITCHES;
        return doc;
    }

    TestAppContext app;
    ScopedApp scoped{app};
};

// A 24-bit picture in four quadrants; rows count from the bottom.
inline const Bgr kBottomLeft{0, 0, 255}, kBottomRight{0, 255, 0}, kTopLeft{255, 0, 0}, kTopRight{0, 255, 255};

inline WAPtr QuadrantPicture(int width, int height) {
    WAPtr picture(new KvWA2000::WA(WA_RGB, width, height, nullptr, false));
    auto access = picture->GetAccess();
    for (int y = 0; y < height; ++y) {
        uint8_t *row = access->GetWriteRow(y);
        for (int x = 0; x < width; ++x) {
            const bool top = y >= height / 2, right = x >= width / 2;
            const Bgr &c = top ? (right ? kTopRight : kTopLeft) : (right ? kBottomRight : kBottomLeft);
            std::copy(c.begin(), c.end(), row + 3 * x);
        }
    }
    return picture;
}

inline Bgr PixelAt(const std::vector<uint8_t> &buffer, std::size_t offset) {
    return {buffer[offset], buffer[offset + 1], buffer[offset + 2]};
}

} // namespace lacewyn::testing_support
