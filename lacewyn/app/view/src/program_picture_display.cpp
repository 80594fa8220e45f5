/*
 * Passes a paint on to the library's picture drawing, wrapping it in a temporary PaintedView that
 * answers for its zoom, scroll position and window.
 */
#include <lacewyn/view/program_picture_display.h>

#include <lacewyn/render/picture/picture_display.h>

namespace lacewyn {

namespace {

// The view of one paint as the display library's painting asks for it.
class PaintedView : public PictureView {
public:
    explicit PaintedView(const ChartPaint &paint) : paint_(paint) {}
    void GetZoom(int *numerator, int *denominator) const override {
        *numerator = paint_.view.numerator;
        *denominator = paint_.view.denominator;
    }
    QPoint GetScrollPosition() const override { return paint_.view.scroll; }
    QWidget *Window() const override { return paint_.window; }

private:
    // Holds a reference, so a PaintedView must not outlive the paint it was made from.
    const ChartPaint &paint_;
};

} // namespace

void ProgramPictureDisplay::DrawInitialPicture(const ChartPaint &paint) {
    // The namespace is needed: inside this method the bare name would find the method itself.
    lacewyn::DrawInitialPicture(paint.doc, PaintedView(paint), paint.painter);
}

void ProgramPictureDisplay::DrawPictureEditing(const ChartPaint &paint) {
    lacewyn::DrawPictureEditing(paint.doc, PaintedView(paint), paint.painter);
}

} // namespace lacewyn
