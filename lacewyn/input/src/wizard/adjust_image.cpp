/*
 * Runs the wizard page that turns, flips and crops a picture, with cropping done by dragging over
 * the After view. The band is a transparent layer that draws the rectangle and sends mouse points,
 * in page coordinates, to CropPress, CropMove and CropRelease. SetCropMode switches the layer on
 * and off and resets the drag; a release ends the mode, maps the drag to picture pixels and passes
 * the cropped result to TakeResult.
 */
#include <lacewyn/input/crop_mapping.h>
#include <lacewyn/input/wizard_picture_pages.h>

#include "page_routines.h"

#include <lacewyn/dialogkit/display_wa.h>
#include <lacewyn/picture/dialogs/picture_commands.h>
#include <lacewyn/picture/fragment_selection.h>

#include <kvfrg/kvfrg.h>

#include <QMouseEvent>
#include <QPainter>

namespace lacewyn {

// The crop's rubber band over the After view: painted inverting, and the mouse's target while
// crop mode is on (Qt grabs the mouse for the widget pressed on).
class CropBand : public QWidget {
public:
    // The band is a child of the page, so it can lie above the view. It starts hidden and lets the
    // mouse through until SetCropMode turns it on.
    CropBand(CAdjustImage &page, QWidget &view) : QWidget(&page), page_(page), view_(view) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(Qt::CrossCursor);
        hide();
    }

    void Follow() { setGeometry(view_.geometry()); }
    void SetBand(const QRect &pageRect) {
        // From page to band coordinates: with the band at (40, 30), page point (50, 60) becomes
        // (10, 30).
        band_ = pageRect.translated(-pos());
        update();
    }
    void ClearBand() {
        band_ = QRect();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        if (band_.isNull())
            return;
        QPainter painter(this);
        // Inverts what lies beneath, so the outline shows on light and dark pictures alike.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(Qt::white);
        painter.setBrush(Qt::NoBrush);
        // Normalizing allows drags up or to the left. An outline is drawn one pixel beyond the
        // rectangle's size, hence the -1.
        painter.drawRect(band_.normalized().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent *event) override {
        page_.CropPress(mapTo(&page_, event->position().toPoint()));
    }
    void mouseMoveEvent(QMouseEvent *event) override {
        page_.CropMove(mapTo(&page_, event->position().toPoint()));
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        page_.CropRelease(mapTo(&page_, event->position().toPoint()));
    }

private:
    CAdjustImage &page_;
    QWidget &view_;
    QRect band_;
};

CAdjustImage::CAdjustImage(QWidget *parent)
    : CWizardPicturePage(kAdjustImageTemplate, QStringLiteral("Adjust Image"), parent),
      band_(new CropBand(*this, AfterView())) {
    AddCommand(kLeft90Id, QStringLiteral("&Left 90"));
    AddCommand(kRight90Id, QStringLiteral("&Right 90"));
    AddCommand(kByDegreeId, QStringLiteral("By &Degree..."));
    AddCommand(kFlipHorizontalId, QStringLiteral("Flip &Horizontal"));
    AddCommand(kFlipVerticalId, QStringLiteral("Flip &Vertical"));
    AddCommand(kFlipBothId, QStringLiteral("Flip &Both"));
    AddCommand(kCropId, QStringLiteral("&Crop"))->setCheckable(true);
    AddCommand(kPageUndoId, QStringLiteral("&Undo"));
    AddCommand(kPageRedoId, QStringLiteral("Re&do"));
    AddCommand(kPageResetId, QStringLiteral("Re&set"));
    SetAdjustRoutines(*this);
}

CAdjustImage::~CAdjustImage() = default;

void CAdjustImage::BeforeCommand(int id) {
    if (id == kCropId) {
        SetCropMode(!cropMode_);
        return;
    }
    // Flipping sideways keeps the crop mode, as the picture's shape stays.
    if (id != kFlipHorizontalId)
        SetCropMode(false);
}

void CAdjustImage::SetCropMode(bool on) {
    // Without a picture the mode stays off even when asked for.
    cropMode_ = on && CurrentPicture();
    dragging_ = false;
    // A click has already toggled the checkable button, so it is set again to agree with the mode.
    static_cast<QPushButton &>(Control(kCropId)).setChecked(cropMode_);
    band_->ClearBand();
    // The view may have moved or changed size since the last time, so the band is fitted to it on
    // each switch.
    band_->Follow();
    band_->setAttribute(Qt::WA_TransparentForMouseEvents, !cropMode_);
    band_->setVisible(cropMode_);
    band_->raise();
}

QRect CAdjustImage::AfterImageRect() const {
    RECT rect{};
    AfterView().GetImageRect(rect);
    const QPoint corner = AfterView().mapTo(this, QPoint(rect.left, rect.top));
    // The right and bottom edges are exclusive, so plain differences give the size.
    return QRect(corner, QSize(rect.right - rect.left, rect.bottom - rect.top));
}

void CAdjustImage::CropPress(QPoint point) {
    if (!cropMode_ || !AfterView().geometry().contains(point))
        return;
    dragging_ = true;
    dragStart_ = point;
    band_->ClearBand();
}

void CAdjustImage::CropMove(QPoint point) {
    // Points outside the view are ignored, and the band keeps its last shape.
    if (dragging_ && AfterView().geometry().contains(point))
        band_->SetBand(QRect(dragStart_, point));
}

void CAdjustImage::CropRelease(QPoint point) {
    if (!dragging_)
        return;
    const QPoint start = dragStart_;
    // Leaving the mode first hides the band and ends the drag on every path below, including those
    // that crop nothing.
    SetCropMode(false);
    const WAPtr &picture = CurrentPicture();
    if (!picture)
        return;
    // Drag and image rectangle are both in page coordinates here; an empty answer leaves the
    // picture unchanged.
    const auto crop = MapCropDrag(start, point, AfterImageRect(), QSize(picture->GetW(), picture->GetH()));
    if (!crop)
        return;
    const VXRect rect{crop->x, crop->y, crop->width, crop->height};
    FRAGMENT fragment = CreateRectFrg(&rect, 0);
    if (!fragment)
        return;
    OwnedWorkArea result;
    {
        // The inner block ends the selection before its fragment is deleted.
        FragmentSelection selection(fragment);
        result = CropWA(picture.get(), &selection, this);
    }
    DeleteFragment(fragment);
    TakeResult(std::move(result));
}

} // namespace lacewyn
