/*
 * Shows a work area image inside a push button, in the rectangle LetterboxRect computes for it.
 * SetImage stores the pointer and asks for repaints; each paint then creates a draw context, maps
 * the image onto the box from GetImageRect and draws clipped to it. The image is not copied here,
 * so it must stay alive while it is set.
 */
#include <lacewyn/dialogkit/display_wa.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/colour_controls.h>

#include <kvblit/drawcontext.h>
#include <kvblit/kvdc.h>
#include <kvwa/work_area.h>

#include <QPainter>

#include <memory>

namespace lacewyn {

CDisplayWA::CDisplayWA(QWidget *parent) : QPushButton(parent) {}

void CDisplayWA::SetImage(KvWA2000::WA *image) {
    image_ = image;
    update();
    // The control may sit over a skinned background three windows up; that repaints too.
    QWidget *ancestor = parentWidget();
    // Starting from the parent, two more steps reach the third ancestor; with fewer ancestors
    // nothing extra is repainted.
    for (int level = 1; level < 3 && ancestor != nullptr; ++level)
        ancestor = ancestor->parentWidget();
    if (ancestor != nullptr)
        ancestor->update(QRect(mapTo(ancestor, QPoint(0, 0)), size()));
}

void CDisplayWA::GetImageRect(RECT &rect) const {
    rect = image_ == nullptr ? RECT{0, 0, 0, 0}
                             : LetterboxRect(image_->GetW(), image_->GetH(), width(), height());
}

void CDisplayWA::paintEvent(QPaintEvent *) {
    if (image_ == nullptr)
        return;
    std::unique_ptr<KV_DRAWCONTEXT> context;
    try {
        context.reset(WACreateDrawContext(image_, nullptr));
    } catch (const std::exception &) {
        // A context that cannot be created leaves the control blank for this paint.
        return;
    }
    if (!context)
        return;
    RECT box;
    GetImageRect(box);
    // The source runs bottom up: an image 30 high has top 30 and bottom 0.
    const RECT picture{0, image_->GetH(), image_->GetW(), 0};
    context->SetColorCorrection(App().ColorCorrection());
    context->SetXF(box, picture, 1);
    QPainter painter(this);
    const QRect area(box.left, box.top, box.right - box.left, box.bottom - box.top);
    painter.setClipRect(area);
    KvDC dc(&painter);
    const QRegion region(area);
    context->Paint(&dc, &region, this, 1, 0, nullptr);
}

} // namespace lacewyn
