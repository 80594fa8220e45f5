/*
 * Shows a work area as a small preview that can take the focus and be activated by Space or a left
 * click. Custom events set or fetch the work area and set the gamma. SetWorkArea holds one
 * reference to the work area and owns the draw context made for it; FitPicture gives that context
 * its transform, after a new work area and after each resize, and paintEvent draws through it.
 */
#include "thumbnail.h"

#include <QKeyEvent>
#include <QPainter>
#include <kvblit/kvdc.h>

KvThumbnailEvent::~KvThumbnailEvent() = default;

namespace kvblit {

Thumbnail::Thumbnail(QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

Thumbnail::~Thumbnail() {
    SetWorkArea(nullptr);
}

void Thumbnail::SetWorkArea(KvWA2000::WA *wa) {
    // The new reference is taken before the old one is released, so setting the same work area
    // again cannot drop its last reference.
    if (wa)
        wa->AddRef();
    if (wa_)
        wa_->Release();
    delete context_;
    context_ = nullptr;
    wa_ = wa;
    if (wa_) {
        context_ = WACreateDrawContext(wa_, nullptr);
        FitPicture();
    }
    update();
}

void Thumbnail::FitPicture() {
    if (!context_ || !wa_)
        return;
    const int w = wa_->GetW(), h = wa_->GetH(), cw = width(), ch = height();
    // Two pixels on each side are kept for the frame and the focus ring. A widget too small for
    // that keeps the earlier transform.
    if (w <= 0 || h <= 0 || cw <= 4 || ch <= 4)
        return;
    QRect fit;
    // The height at full width decides which side limits the picture. A 200 x 100 picture in a 100
    // x 100 widget would be 100 * 96 / 200 = 48 high, which fits in 96, so it is placed at (2, 26)
    // with size 96 x 48.
    if (int64_t(h) * (cw - 4) / w > ch - 4) {
        const int fw = int(int64_t(w) * (ch - 4) / h);
        fit = QRect((cw - fw) / 2, 2, fw, ch - 4);
    } else {
        const int fh = int(int64_t(h) * (cw - 4) / w);
        fit = QRect(2, (ch - fh) / 2, cw - 4, fh);
    }
    // A very long, thin picture can round to no height or width: 1000 x 1 in the same widget gives
    // 96 / 1000 = 0.
    if (fit.isEmpty())
        return;
    // QRect's right and bottom are the last pixels inside, so 1 is added to give RECT its
    // exclusive edges. The source rectangle runs from h at the top to 0 at the bottom.
    context_->SetXF(RECT{fit.left(), fit.top(), fit.right() + 1, fit.bottom() + 1}, RECT{0, h, w, 0}, 1);
}

bool Thumbnail::event(QEvent *e) {
    switch (int(e->type())) {
    case KvThumbnailEvent::kSetWorkArea:
        SetWorkArea(static_cast<KvThumbnailEvent *>(e)->wa);
        return true;
    case KvThumbnailEvent::kGetWorkArea:
        // The asker receives a reference of its own and has to release it; without a work area the
        // answer is null.
        if (wa_)
            wa_->AddRef();
        static_cast<KvThumbnailEvent *>(e)->answer = wa_;
        return true;
    case KvThumbnailEvent::kSetGamma:
        if (context_)
            context_->SetMonitorGamma(static_cast<KvThumbnailEvent *>(e)->gamma);
        update();
        return true;
    default:
        return QWidget::event(e);
    }
}

void Thumbnail::paintEvent(QPaintEvent *e) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(192, 192, 192));
    if (context_) {
        KvDC dc(&painter);
        context_->Paint(&dc, &e->region(), this, 1, 0, nullptr);
    }
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        painter.setPen(Qt::white);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void Thumbnail::resizeEvent(QResizeEvent *) {
    FitPicture();
}

void Thumbnail::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Space)
        emit activated();
    else
        QWidget::keyPressEvent(e);
}

void Thumbnail::mousePressEvent(QMouseEvent *e) {
    setFocus();
    if (e->button() == Qt::LeftButton)
        emit activated();
}

void Thumbnail::focusInEvent(QFocusEvent *) {
    // The white focus ring is drawn in paintEvent, so gaining or losing the focus needs a repaint.
    update();
}
void Thumbnail::focusOutEvent(QFocusEvent *) {
    update();
}

} // namespace kvblit
