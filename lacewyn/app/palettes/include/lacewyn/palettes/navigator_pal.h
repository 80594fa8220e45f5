#pragma once
// The "Navigator" palette: a thumbnail of the whole canvas with an inverted frame over the part
// the view shows. Dragging the frame scrolls the view; three buttons zoom.
#include <lacewyn/palettes/floating_palette.h>

#include <platform/win32/records.h>

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

namespace lacewyn {

class CDlgButton;
class CLacewyn40Doc;
class PaletteFrame;

// Inverts the one-pixel outline of rect (right and bottom exclusive) in image; a second call
// restores it exactly.
void DrawXorFrame(QPainter &painter, const RECT &rect);
// The pixels DrawXorFrame touches.
QRegion XorFrameRegion(const RECT &rect);

class __attribute__((visibility("default"))) CNavigatorWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 1000;

    CNavigatorWnd(CLacewyn40Doc *doc, PaletteFrame &frame, QWidget *parent);

    // Takes the document and renders its canvas afresh: the cached thumbnail is the document as it
    // was when last rendered.
    void SetDocument(CLacewyn40Doc *doc);
    // canvas: the canvas in the view's client coordinates; view: the view's client rectangle.
    void SetViewRect(const RECT &canvas, const RECT &view);
    const RECT &ViewRect() const { return viewRect_; }
    const RECT &ThumbnailRect() const { return thumbnailRect_; }
    bool Dragging() const { return dragging_; }
    const QImage &Thumbnail() const { return thumbnail_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void RenderThumbnail();
    void ScrollViewToFrame();

    CLacewyn40Doc *doc_;
    PaletteFrame &frame_;
    std::vector<uint8_t> buffer_;
    QImage thumbnail_; // the buffer upright, drawn at the thumbnail rectangle
    RECT thumbnailRect_{0, 0, 0, 0};
    RECT viewRect_{0, 0, 0, 0};
    RECT dragRect_{0, 0, 0, 0};
    QPoint dragStart_;
    bool dragging_ = false;
};

class __attribute__((visibility("default"))) CNavigatorPal : public FloatingPalette {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 406;
    using PaletteHeight = std::function<int(int templateId)>;

    CNavigatorPal(CLacewyn40Doc *doc, PaletteFrame &frame, bool *openFlag, QWidget *parent,
                  PaletteHeight heightOf = {});

    void UpdateFromView();
    // After the canvas changed: the thumbnail is rendered again.
    void SetDocument(CLacewyn40Doc *doc);
    CNavigatorWnd &Navigator() const { return *navigator_; }
    CDlgButton &Button(int id) const;

protected:
    QPoint FirstStartPosition() const override;

private:
    CLacewyn40Doc *doc_;
    PaletteFrame &frame_;
    PaletteHeight heightOf_;
    CNavigatorWnd *navigator_;
    CDlgButton *zoomOut_;
    CDlgButton *zoomIn_;
    CDlgButton *actualSize_;
};

} // namespace lacewyn
