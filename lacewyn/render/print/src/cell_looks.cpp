#include "cell_looks.h"

#include <QDataStream>
#include <QIODevice>
#include <QPaintDevice>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace lacewyn::print {

namespace {

// Two backgrounds no drawing of a chart page uses.
constexpr QRgb kFirstBackground = 0xFF13A257u, kSecondBackground = 0xFF6C1D8Eu;

// One line of a picture of the page's formats as opaque colours.
void ReadLookLine(const QImage &image, int y, QRgb *out) {
    const uchar *line = image.constScanLine(y);
    const int width = image.width();
    if (image.format() == QImage::Format_RGB888) {
        for (int x = 0; x < width; ++x, line += 3)
            out[x] = qRgb(line[0], line[1], line[2]);
        return;
    }
    const auto *pixels = reinterpret_cast<const QRgb *>(line);
    for (int x = 0; x < width; ++x)
        out[x] = pixels[x] | 0xFF000000u;
}

void FillLookPicture(QImage &image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        if (image.format() == QImage::Format_RGB888) {
            for (int x = 0; x < image.width(); ++x) {
                line[3 * x] = static_cast<uchar>(qRed(colour));
                line[3 * x + 1] = static_cast<uchar>(qGreen(colour));
                line[3 * x + 2] = static_cast<uchar>(qBlue(colour));
            }
        } else {
            std::fill_n(reinterpret_cast<QRgb *>(line), image.width(), colour);
        }
    }
}

// The tables of the last pages' looks: a publish or print job draws its chart pages alike.
constexpr std::size_t kKeptTables = 2;
// A table past this many looks' pixels (a look holds about its cell and a pixel around it)
// starts again: it holds a chart of unusually many looks, and kept looks must stay a few
// megabytes.
constexpr std::size_t kMaxLookPixels = std::size_t{1} << 20;

std::shared_ptr<CellLooks::Table> LookTableFor(const QByteArray &identity, int cell) {
    const std::size_t maxLooks = kMaxLookPixels / static_cast<std::size_t>((cell + 2) * (cell + 2));
    thread_local std::deque<std::pair<QByteArray, std::shared_ptr<CellLooks::Table>>> kept;
    const auto found =
        std::find_if(kept.begin(), kept.end(), [&](const auto &entry) { return entry.first == identity; });
    if (found != kept.end()) {
        if (found->second->size() > maxLooks)
            found->second->clear();
        return found->second;
    }
    if (kept.size() == kKeptTables)
        kept.pop_front();
    return kept.emplace_back(identity, std::make_shared<CellLooks::Table>()).second;
}

// What the looks' pixels depend on besides the cells: the picture and the painter's state.
QByteArray PainterIdentity(const QPainter &page, int cell) {
    const auto &picture = static_cast<const QImage &>(*page.device());
    QByteArray identity;
    QDataStream out(&identity, QIODevice::WriteOnly);
    out << static_cast<int>(picture.format()) << picture.dotsPerMeterX() << picture.dotsPerMeterY() << cell
        << static_cast<int>(page.renderHints()) << static_cast<int>(page.backgroundMode())
        << page.background() << page.pen() << page.brush() << page.font();
    return identity;
}

} // namespace

std::unique_ptr<CellLooks> CellLooks::For(QPainter &page, const platform::GdiSurface &surface, int cell,
                                          const QByteArray &cellsIdentity) {
    if (!surface.direct() || cell < 1 || cell > kMaxCell)
        return nullptr;
    return std::make_unique<CellLooks>(page, cell,
                                       LookTableFor(PainterIdentity(page, cell) + cellsIdentity, cell));
}

CellLooks::CellLooks(QPainter &page, int cell, std::shared_ptr<Table> looks)
    // Symbols reach a pixel or two past their cell; a look reaching further is drawn cell by cell.
    : cell_(cell), margin_(cell / 2 + 4), looks_(std::move(looks)) {
    const auto &picture = static_cast<const QImage &>(*page.device());
    scratch_ = QImage(cell_ + 2 * margin_, cell_ + 2 * margin_, picture.format());
    scratch_.setDotsPerMeterX(picture.dotsPerMeterX());
    scratch_.setDotsPerMeterY(picture.dotsPerMeterY());
    painter_.begin(&scratch_);
    painter_.setRenderHints(page.renderHints());
    painter_.setBackgroundMode(page.backgroundMode());
    painter_.setBackground(page.background());
    painter_.setPen(page.pen());
    painter_.setBrush(page.brush());
    painter_.setFont(page.font());
}

void CellLooks::DrawOver(QRgb background, const std::function<void(const RECT &)> &draw) {
    FillLookPicture(scratch_, background);
    draw(RECT{margin_, margin_, margin_ + cell_, margin_ + cell_});
}

std::optional<CellLooks::Look> CellLooks::Make(const std::function<void(const RECT &)> &draw) {
    if (scratch_.isNull() || !painter_.isActive())
        return std::nullopt;
    const int side = scratch_.width();
    const auto at = [side](int x, int y) { return static_cast<size_t>(y) * side + x; };
    DrawOver(kFirstBackground, draw);
    std::vector<QRgb> &first = first_, &second = second_;
    first.resize(at(0, side));
    second.resize(at(0, side));
    for (int y = 0; y < side; ++y)
        ReadLookLine(scratch_, y, &first[at(0, y)]);
    DrawOver(kSecondBackground, draw);
    for (int y = 0; y < side; ++y)
        ReadLookLine(scratch_, y, &second[at(0, y)]);
    // The pixels the look writes, within the box that holds them.
    QRect box;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const QRgb a = first[at(x, y)], b = second[at(x, y)];
            if (a == kFirstBackground && b == kSecondBackground)
                continue;
            if (a != b || x == 0 || y == 0 || x == side - 1 || y == side - 1)
                return std::nullopt; // blended with the background, or may reach past the picture
            box |= QRect(x, y, 1, 1);
        }
    QImage look(box.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    look.fill(Qt::transparent);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        auto *out = reinterpret_cast<QRgb *>(look.scanLine(y - box.top()));
        for (int x = box.left(); x <= box.right(); ++x)
            if (first[at(x, y)] == second[at(x, y)])
                out[x - box.left()] = first[at(x, y)];
    }
    return Look{platform::GdiStamp(std::move(look)), box.topLeft() - QPoint(margin_, margin_)};
}

} // namespace lacewyn::print
