#pragma once
// A chart page of small cells shows the same few hundred cell looks tens of thousands of times.
// Each look is drawn once on a scratch picture, twice over two different backgrounds: the pixels
// that come out equal on both are what the look writes, whatever lies under it, and every cell of
// that look then copies them. A look that blends with what lies under it, or reaches past the
// scratch picture, is not kept: its cells are drawn one by one as before. Pages drawn one after
// another with the same cells, flosses and painter share their looks.
#include <platform/gdi/gdi_surface.h>
#include <platform/win32/records.h>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace lacewyn::print {

class CellLooks {
public:
    // Larger cells are few on a page; drawing them one by one costs less than their looks.
    static constexpr int kMaxCell = 32;

    // Null unless surface writes the page's picture directly and cell is at most kMaxCell.
    // cellsIdentity holds everything besides the painter that the cells' looks depend on.
    static std::unique_ptr<CellLooks> For(QPainter &page, const platform::GdiSurface &surface, int cell,
                                          const QByteArray &cellsIdentity);
    CellLooks(const CellLooks &) = delete;
    CellLooks &operator=(const CellLooks &) = delete;

    // Where a look is drawn: a picture of the page's format and resolution, painted with the page
    // painter's state as it was when the looks were made.
    QPainter &Painter() { return painter_; }

    // The pixels a look writes, and where they stand from the cell's square's top-left corner.
    struct Look {
        platform::GdiStamp stamp;
        QPoint offset;
    };
    using Table = std::unordered_map<uint64_t, std::optional<Look>>;

    CellLooks(QPainter &page, int cell, std::shared_ptr<Table> looks);

    // The look's pixels written into the cell at square.
    static void Copy(platform::GdiSurface &surface, const RECT &square, const Look &look) {
        surface.Stamp(square.left + look.offset.x(), square.top + look.offset.y(), look.stamp);
    }

    // The look under key, drawn the first time by draw(square), which draws one cell whose square
    // is square on Painter(). Null when the look cannot be copied.
    template <typename Draw> const Look *Find(uint64_t key, Draw &&draw) {
        if (last_ && key == lastKey_)
            return last_->has_value() ? &**last_ : nullptr;
        auto found = looks_->find(key);
        if (found == looks_->end())
            found = looks_->emplace(key, Make(std::function<void(const RECT &)>(draw))).first;
        lastKey_ = key;
        last_ = &found->second;
        return found->second.has_value() ? &*found->second : nullptr;
    }

private:
    std::optional<Look> Make(const std::function<void(const RECT &)> &draw);
    void DrawOver(QRgb background, const std::function<void(const RECT &)> &draw);

    int cell_, margin_;
    QImage scratch_;
    QPainter painter_;
    std::vector<QRgb> first_, second_; // the scratch picture over either background
    std::shared_ptr<Table> looks_;
    uint64_t lastKey_ = 0;
    const std::optional<Look> *last_ = nullptr;
};

} // namespace lacewyn::print
