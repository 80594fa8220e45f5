/*
 * Paints picture buttons and labels from skin bitmaps whose frames are stacked top to bottom, one
 * frame per button state. Enabled, pressed and hover flags become a row number through DrawState,
 * and each paintEvent copies that row. Sizes run the other way: resizeEvent calls FitToBitmap,
 * which asks the virtual FittedSize for one frame plus any caption and resizes the widget to it.
 * CMyAnimButton has three further frames, which it steps through when it is enabled or disabled.
 */
#include <lacewyn/dialogkit/bar_buttons.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/skin.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace lacewyn {
namespace {

// Moves a widget to a new size, centred on its old horizontal position.
void ResizeCentred(QWidget &widget, QSize size) {
    // This return ends the recursion: the resize events call back here through setGeometry, and
    // the second pass finds the size already right.
    if (widget.size() == size)
        return;
    const QRect old = widget.geometry();
    // The top edge stays and the width difference is split. A widget at left 10, 40 wide, that
    // becomes 30 wide moves to left 15.
    widget.setGeometry(old.left() + (old.width() - size.width()) / 2, old.top(), size.width(), size.height());
}

QFont ToolButtonFont() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The denser axis decides, and with no screen 96 is assumed, which selects Arial.
    const qreal dpi = screen ? std::max(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()) : 96;
    return dpi < 97 ? KitFont(70, QStringLiteral("Arial")) : KitFont(50, QStringLiteral("Small Fonts"));
}

} // namespace

CBarButton::CBarButton(int bitmapId, bool captionFromMenu, QWidget *parent)
    : QPushButton(parent), bitmapId_(bitmapId), captionFromMenu_(captionFromMenu) {
    setFocusPolicy(Qt::NoFocus); // bar buttons never take the focus from the document
    setAutoFillBackground(false);
}

// The result is the row of the frame to draw: 0 disabled, 1 normal, 2 hover, 3 pressed. The order
// of the tests matters: disabled wins over pressed, and pressed wins over hover.
int CBarButton::DrawState() const {
    if (!isEnabled())
        return 0;
    if (isDown())
        return 3;
    return hover_ ? 2 : 1;
}

QSize CBarButton::FittedSize(QSize bitmap) const {
    return QSize(bitmap.width(), bitmap.height() / FrameCount());
}

// Keeps the present size when there is no bitmap id or the skin can't be loaded, so a button
// without a picture keeps the geometry it was given.
void CBarButton::FitToBitmap() {
    if (bitmapId_ == 0)
        return;
    const QPixmap bitmap = LoadSkin(bitmapId_);
    if (!bitmap.isNull())
        ResizeCentred(*this, FittedSize(bitmap.size()));
}

// A command without a menu entry yields an empty caption, not an error.
QString CBarButton::MenuCaption() const {
    return App().BarMenuData().Caption(ControlId(this)).value_or(QString());
}

void CBarButton::enterEvent(QEnterEvent *event) {
    hover_ = true;
    update();
    QPushButton::enterEvent(event);
}

void CBarButton::leaveEvent(QEvent *event) {
    hover_ = false;
    update();
    QPushButton::leaveEvent(event);
}

void CBarButton::resizeEvent(QResizeEvent *event) {
    QPushButton::resizeEvent(event);
    // Whatever size a caller or layout sets, the button snaps back to its bitmap's size, centred
    // within the width it was given.
    FitToBitmap();
}

CMyButton::CMyButton(int bitmapId, bool captionFromMenu, QWidget *parent)
    : CBarButton(bitmapId, captionFromMenu, parent) {}

// Cached frames were cut from the old bitmap, so a new id must drop them. The widget is neither
// refitted nor repainted here.
void CMyButton::SetBitmap(int id) {
    if (id != bitmapId_)
        cache_ = {};
    bitmapId_ = id;
}

void CMyButton::ShowCaption(bool show) {
    showCaption_ = show;
}

QSize CMyButton::CaptionSize() const {
    if (!showCaption_)
        return QSize(0, 0);
    const QFontMetrics metrics(KitFont(80));
    // Without a menu caption the width is measured from fixed sample text, so it doesn't depend on
    // the menu data.
    const QString caption = captionFromMenu_ ? MenuCaption() : QString::fromLatin1(kSampleCaption);
    return QSize(metrics.horizontalAdvance(caption), metrics.height());
}

QSize CMyButton::FittedSize(QSize bitmap) const {
    const QSize text = CaptionSize();
    // The caption gets its own band under the frame. A 30 x 120 bitmap with a 40 x 13 caption
    // gives 45 x 43: 40 + 5 wide, and 120 / 4 + 13 high.
    return QSize(std::max(text.width() + 5, bitmap.width()), bitmap.height() / 4 + text.height());
}

// Cuts a frame on first use and keeps it in cache_. State 2 of a 120-pixel-high bitmap is the 30
// rows from row 60. The key colour comes from the top left pixel of the whole bitmap, so all
// states share it. If the skin fails to load the entry stays null, and the next paint tries again.
const QPixmap &CMyButton::Frame(int state) {
    QPixmap &frame = cache_[state];
    if (frame.isNull()) {
        const QPixmap bitmap = LoadSkin(bitmapId_);
        if (bitmap.isNull())
            return frame;
        // The frame alone, with the key colour clear, so it is painted over the live background
        // and never shows a stale one.
        const QColor key = bitmap.toImage().pixelColor(0, 0);
        const int fh = bitmap.height() / 4;
        frame = bitmap.copy(0, state * fh, bitmap.width(), fh);
        frame.setMask(frame.createMaskFromColor(key, Qt::MaskInColor));
    }
    return frame;
}

void CMyButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QPixmap &frame = Frame(DrawState());
    painter.drawPixmap((width() - frame.width()) / 2, 0, frame);
    if (showCaption_) {
        painter.setFont(KitFont(80));
        painter.setPen(Qt::black);
        painter.drawText(rect().adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                         MenuCaption());
    }
}

CMyAnimButton::CMyAnimButton(int bitmapId, bool captionFromMenu, QWidget *parent)
    : CBarButton(bitmapId, captionFromMenu, parent) {}

QSize CMyAnimButton::CaptionSize() const {
    if (!showCaption_)
        return QSize(0, 0);
    const QFontMetrics metrics(KitFont(70, QStringLiteral("Small Fonts")));
    const QString caption = captionFromMenu_ ? MenuCaption() : QString::fromLatin1(kSampleCaption);
    return QSize(metrics.horizontalAdvance(caption), metrics.height());
}

QSize CMyAnimButton::FittedSize(QSize bitmap) const {
    const QSize text = CaptionSize();
    // The bitmap holds seven frames: rows 0 to 3 are the button states, rows 4 to 6 the enabling
    // sequence.
    return QSize(std::max(text.width() + 5, bitmap.width()), bitmap.height() / 7 + text.height());
}

void CMyAnimButton::paintEvent(QPaintEvent *) {
    const QPixmap bitmap = LoadSkin(bitmapId_);
    QPainter painter(this);
    const int fh = bitmap.height() / 7, x0 = (width() - bitmap.width()) / 2;
    // A running animation overrides the state frame; a negative animationFrame_ means none is
    // running.
    const int frame = animationFrame_ >= 0 ? animationFrame_ : DrawState();
    painter.drawPixmap(x0, 0, bitmap, 0, frame * fh, bitmap.width(), fh);
    if (showCaption_) {
        painter.setFont(KitFont(70, QStringLiteral("Small Fonts")));
        painter.setPen(QColor(255, 255, 0));
        painter.drawText(rect().adjusted(2, 2, -2, -2),
                         Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, MenuCaption());
    }
}

// Plays the change between enabled and disabled before returning; disabling runs the same frames
// backwards. A hidden button skips it and simply shows its new state when next painted.
void CMyAnimButton::changeEvent(QEvent *event) {
    CBarButton::changeEvent(event);
    if (event->type() != QEvent::EnabledChange || !isVisible())
        return;
    static constexpr int kEnabling[] = {4, 5, 6}, kDisabling[] = {6, 5, 4};
    StepPacer pacer;
    for (int frame : isEnabled() ? kEnabling : kDisabling) {
        pacer.WaitForStep();
        animationFrame_ = frame;
        // The loop doesn't return to the event loop, so update() would merge the steps into one
        // late paint; repaint() shows each frame at once.
        repaint();
    }
    // Gives the last frame its full step before DrawState takes over again.
    pacer.WaitForStep();
    animationFrame_ = -1;
    update();
}

CMyToolButton::CMyToolButton(int bitmapId, QWidget *parent) : CBarButton(bitmapId, true, parent) {
    setFont(ToolButtonFont());
}

void CMyToolButton::paintEvent(QPaintEvent *) {
    const QPixmap bitmap = LoadSkin(bitmapId_);
    QPainter painter(this);
    const int fh = bitmap.height() / 4;
    painter.drawPixmap((width() - bitmap.width()) / 2, (height() - fh) / 2, bitmap, 0, DrawState() * fh,
                       bitmap.width(), fh);
    const QString caption = MenuCaption();
    const QRect area = rect().adjusted(2, 3, -2, -3);
    const int textWidth = QFontMetrics(font()).horizontalAdvance(caption);
    painter.setPen(Qt::black);
    painter.drawText(area,
                     (textWidth < area.width() ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignBottom |
                         Qt::TextSingleLine,
                     caption);
}

CMyStatic::CMyStatic(QWidget *parent) : QWidget(parent) {
    setFont(KitFont(80));
}

void CMyStatic::SetBitmap(int id) {
    bitmapId_ = id;
    update();
}

void CMyStatic::SetText(const QString &text) {
    text_ = text;
    update();
}

void CMyStatic::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (bitmapId_ != 0) {
        const QPixmap bitmap = LoadSkin(bitmapId_);
        painter.drawPixmap((width() - bitmap.width()) / 2, (height() - bitmap.height()) / 2, bitmap);
    }
    // The text is drawn last, so it lies on top of the picture.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

void CMyStatic::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (bitmapId_ == 0)
        return;
    const QPixmap bitmap = LoadSkin(bitmapId_);
    // Setting the geometry re-enters this handler once, and ResizeCentred then stops because the
    // size matches.
    if (!bitmap.isNull())
        ResizeCentred(*this, bitmap.size());
}

} // namespace lacewyn
