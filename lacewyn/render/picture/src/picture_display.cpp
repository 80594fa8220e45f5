#include <lacewyn/render/picture/picture_display.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <kvblit/drawcontext.h>
#include <kvblit/kvdc.h>
#include <kvxform/exceptions.h>
#include <platform/gdi/painter_state.h>

#include <QPainter>
#include <QRegion>

#include <cstdint>
#include <memory>
#include <new>

namespace lacewyn {

namespace {

// Frees the fragment library's outline data of a record when the record's paint ends.
class BoundData {
public:
    explicit BoundData(FRGBOUND &bound) : bound_(bound) {}
    ~BoundData() { FreeFrgBoundPrivateData(&bound_); }
    BoundData(const BoundData &) = delete;
    BoundData &operator=(const BoundData &) = delete;

private:
    FRGBOUND &bound_;
};

// The painter's clip box in canvas coordinates: moved by the viewport origin into window
// coordinates, then by the scroll position.
QRect UpdateRect(const QPainter &dc, QPoint scroll) {
    const QTransform &t = dc.transform();
    QRect clip;
    if (dc.hasClipping())
        clip = dc.clipBoundingRect().toAlignedRect();
    else if (dc.device())
        clip = t.inverted().mapRect(QRect(0, 0, dc.device()->width(), dc.device()->height()));
    return clip.translated(qRound(t.dx()), qRound(t.dy())).translated(scroll);
}

void DrawThroughContext(const CLacewyn40Doc &doc, KvWA2000::WA *picture, const PictureView &view,
                        QPainter &dc, bool editing) {
    if (!picture)
        return;
    int num = 1, den = 1;
    view.GetZoom(&num, &den);
    const int64_t shownWidth = den > 0 ? int64_t(picture->GetW()) * num / den : 0;
    const int64_t shownHeight = den > 0 ? int64_t(picture->GetH()) * num / den : 0;
    // A picture shown without area has nothing to paint, and no transform.
    if (shownWidth <= 0 || shownHeight <= 0 || shownWidth > INT32_MAX || shownHeight > INT32_MAX)
        return;
    try {
        const std::unique_ptr<KV_DRAWCONTEXT> context(WACreateDrawContext(picture, nullptr));
        if (!context)
            return;
        if (editing)
            context->SetColorCorrection(App().ColorCorrection());
        context->SetXF(RECT{0, LONG(shownHeight), LONG(shownWidth), 0},
                       RECT{0, 0, picture->GetW(), picture->GetH()}, 0);
        const QRegion region(UpdateRect(dc, view.GetScrollPosition()));
        {
            platform::PainterState state(dc);
            KvDC device(&dc);
            context->Paint(&device, &region, view.Window(), 1, 1, nullptr);
        }
        if (editing)
            DrawPictureSelectionOutline(doc, dc, *context, region, view.Window());
    } catch (const bltbadparams &) {
        // No context or buffer for this paint: nothing is drawn and the next paint tries again.
    } catch (const xfexcept &) {
    } catch (const std::bad_alloc &) {
    }
}

} // namespace

void DrawInitialPicture(const CLacewyn40Doc &doc, const PictureView &view, QPainter &dc) {
    DrawThroughContext(doc, doc.m_pPicture.get(), view, dc, false);
}

void DrawPictureEditing(const CLacewyn40Doc &doc, const PictureView &view, QPainter &dc) {
    DrawThroughContext(doc, doc.m_pEditedPicture.get(), view, dc, true);
}

void DrawPictureSelectionOutline(const CLacewyn40Doc &doc, QPainter &dc, const KV_DRAWCONTEXT &context,
                                 const QRegion &region, QWidget *window) {
    if (!doc.m_selection || !doc.m_pEditedPicture)
        return;
    FRGBOUND bound{context.GetXF(),
                   RECT{0, 0, doc.m_pEditedPicture->GetW(), doc.m_pEditedPicture->GetH()},
                   doc.m_selection,
                   4,
                   0,
                   nullptr};
    PaintSelectionBound(bound, dc, region, window);
}

int PaintSelectionBound(FRGBOUND &bound, QPainter &dc, const QRegion &region, QWidget *window) {
    BoundData data(bound);
    platform::PainterState state(dc);
    // The library draws wherever the outline runs; the paint covers only the region.
    dc.setClipRegion(region, dc.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    return PaintFrgBound(&bound, &dc, &region, window);
}

} // namespace lacewyn
