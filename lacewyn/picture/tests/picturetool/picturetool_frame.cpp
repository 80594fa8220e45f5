// frame MODE IN OUT [--snap] [--turn16 DEG] [EVENT...]
//   MODE: distort, perspective, rotate (stretch handles on), scale, skew, centre (the rotate
//   frame, whose first drag moves its centre). A window shows the picture at 1:1 with the frame
//   over all of it; the user (or the EVENTs, sent to the window in order) shapes the frame, and
//   Enter applies it and writes OUT. EVENT: drag:X0,Y0,X1,Y1 (window pixels) or
//   key:left|right|up|down|shift[+ctrl][+shift]. --snap pulls presses and drags onto the frame's
//   centre, corners and midpoints; --apply applies at once even without events (with events it
//   always does); --turn16 prints the frame's corners turned by whole degrees
//   with 16.16 factors beside the exact turn, and the turned box.
#include "picturetool_frame.h"

#include <lacewyn/picture/distort_frames.h>
#include <lacewyn/picture/rotate_frame.h>
#include <lacewyn/picture/wa_create.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using lacewyn::FrameCursor;
using lacewyn::OwnedWorkArea;

// The picture as a 24-bit work area whose row 0 is the top row, as the window shows it.
OwnedWorkArea UprightPicture(const QImage &image) {
    // Whatever format the file had, this gives three bytes per pixel, which the 3 * x offsets
    // below depend on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    OwnedWorkArea wa = lacewyn::NewWorkArea(16, rgb.width(), rgb.height(), nullptr);
    if (!wa)
        return nullptr;
    auto access = wa->GetAccess();
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar *from = rgb.constScanLine(y);
        uint8_t *to = access->GetWriteRow(y);
        for (int x = 0; x < rgb.width(); ++x) {
            // QImage keeps red first and the work area blue first, so the outer two bytes change
            // places. ImageOf swaps them back.
            to[3 * x] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x];
        }
    }
    return wa;
}

// The reverse of UprightPicture, used for the window's picture and for the saved result. It reads
// three bytes per pixel, so the work area must be 24-bit colour.
QImage ImageOf(const KvWA2000::WA &wa) {
    QImage image(wa.GetW(), wa.GetH(), QImage::Format_RGB888);
    auto access = wa.GetReadAccess();
    for (int y = 0; y < wa.GetH(); ++y) {
        const uint8_t *from = access->GetReadRow(y);
        uchar *to = image.scanLine(y);
        for (int x = 0; x < wa.GetW(); ++x) {
            to[3 * x] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x];
        }
    }
    return image;
}

// Hosts one transform frame over the picture. Mouse and key events go in to the frame through
// TInterface; the frame asks for cursors, repaints and positions back through FrameOwner. Enter
// ends the session by way of Apply, and Written then tells whether OUT was saved.
class FrameWindow : public QWidget, public lacewyn::FrameOwner {
public:
    FrameWindow(KvWA2000::WA &picture, std::unique_ptr<lacewyn::TInterface> frame, bool snap, std::string out)
        : picture_(picture), shown_(ImageOf(picture)), frame_(std::move(frame)), snap_(snap),
          out_(std::move(out)) {
        setFocusPolicy(Qt::StrongFocus);
        // Without tracking, Qt sends moves only while a button is down, and the cursor would not
        // change when hovering over a handle.
        setMouseTracking(true);
        // The 20 spare pixels on the right and at the bottom leave room to drag a little past the
        // picture's edges.
        resize(shown_.width() + 20, shown_.height() + 20);
        // The frame receives this window as its owner, so the call waits until the members it may
        // ask about are set. Its box is the whole picture, which is painted unscaled at 0,0, so
        // window and picture pixels agree.
        frame_->Begin(this, 0, 0, picture.GetW(), picture.GetH(), false);
    }

    KVXFORM ClientTransform() const override { return {}; }
    POINT CursorPosition() const override {
        const QPoint p = mapFromGlobal(QCursor::pos());
        return {p.x(), p.y()};
    }
    void ShowCursor(FrameCursor cursor) override {
        // Indexed by the numeric value of FrameCursor, so these 14 entries must stay in the order
        // of that enum, and a new cursor needs an entry here.
        static const Qt::CursorShape kShapes[] = {
            Qt::ArrowCursor,     Qt::SizeAllCursor,      Qt::ClosedHandCursor, Qt::CrossCursor,
            Qt::CrossCursor,     Qt::SizeHorCursor,      Qt::SizeBDiagCursor,  Qt::SizeVerCursor,
            Qt::SizeFDiagCursor, Qt::PointingHandCursor, Qt::SizeFDiagCursor,  Qt::SizeBDiagCursor,
            Qt::SizeVerCursor,   Qt::SizeHorCursor};
        setCursor(kShapes[static_cast<int>(cursor)]);
    }
    // update() only schedules a paint, so several requests in a row can end in one repaint.
    void UpdateRegion(const QRect &region) override { update(region); }
    bool Written() const { return written_; }
    const lacewyn::TInterface &Frame() const { return *frame_; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::darkGray);
        // shown_ is a copy made in the constructor, so the picture stays as it was loaded while
        // the frame changes. The frame is drawn after it to lie on top.
        painter.drawImage(0, 0, shown_);
        frame_->Draw(painter);
    }
    POINT Snapped(const QPoint &p) const {
        POINT point{p.x(), p.y()};
        if (snap_) {
            // Snap answers with an offset, not a position: a press at 10,12 with offset -2,1 is
            // passed on as 8,13.
            const POINT offset = frame_->Snap(point);
            point = {point.x + offset.x, point.y + offset.y};
        }
        return point;
    }
    void mousePressEvent(QMouseEvent *event) override {
        frame_->OnMouseDown(Snapped(event->position().toPoint()));
    }
    void mouseMoveEvent(QMouseEvent *event) override {
        frame_->OnMouseMove(Snapped(event->position().toPoint()));
        // Asked after the move, so that the cursor is chosen for the new position.
        frame_->OnSetCursor();
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        // The release is snapped like the press and the moves; otherwise a snapped drag would end
        // at a different point from its last move.
        frame_->OnMouseUp(Snapped(event->position().toPoint()));
    }
    void keyPressEvent(QKeyEvent *event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            return Apply();
        // Keys without a frame code are still passed on, as 0, together with the modifiers.
        const int virtualKey = event->key() == Qt::Key_Left    ? lacewyn::kFrameKeyLeft
                               : event->key() == Qt::Key_Right ? lacewyn::kFrameKeyRight
                               : event->key() == Qt::Key_Up    ? lacewyn::kFrameKeyUp
                               : event->key() == Qt::Key_Down  ? lacewyn::kFrameKeyDown
                               : event->key() == Qt::Key_Shift ? lacewyn::kFrameKeyShift
                                                               : 0;
        frame_->OnKeyDownRefreshingCursor(virtualKey, event->modifiers());
    }

private:
    void Apply() {
        const OwnedWorkArea result =
            frame_->Apply(&picture_, 0, 0, 0, 0, picture_.GetW(), picture_.GetH(), false, true);
        // The null test comes first because ImageOf dereferences the result. A refused transform
        // and a failed save both leave written_ false.
        written_ = result && ImageOf(*result).save(QString::fromLocal8Bit(out_.c_str()), "BMP");
        if (!written_)
            std::fputs("the frame gave no picture\n", stderr);
        // The window closes on failure too. In interactive use this was the last window, so
        // closing it ends exec() and lets FrameCommand return its exit code.
        close();
    }

    // Held by reference: the work area has to outlive the window.
    KvWA2000::WA &picture_;
    QImage shown_;
    std::unique_ptr<lacewyn::TInterface> frame_;
    bool snap_;
    std::string out_;
    bool written_ = false;
};

// Gives null for an unknown mode, which FrameCommand turns into the usage message.
std::unique_ptr<lacewyn::TInterface> FrameFor(const std::string &mode) {
    using lacewyn::FrameDragMode;
    if (mode == "distort")
        return std::make_unique<lacewyn::DistortInterface>();
    if (mode == "scale")
        return std::make_unique<lacewyn::DistortInterface>(FrameDragMode::Scale);
    if (mode == "skew")
        return std::make_unique<lacewyn::DistortInterface>(FrameDragMode::Skew);
    if (mode == "perspective")
        return std::make_unique<lacewyn::PerspectiveInterface>();
    if (mode == "rotate" || mode == "centre") {
        auto frame = std::make_unique<lacewyn::RotateInterface>();
        // The two modes share one frame class and differ only in this switch.
        frame->SetStretchHandles(mode == "rotate");
        return frame;
    }
    return nullptr;
}

void PrintTurns(const lacewyn::TInterface &frame, int degrees) {
    const RECT box = lacewyn::FrameBox(frame.Corners());
    // Integer halves: a box from 0 to 101 is turned about 50.
    const POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    for (const POINT &p : frame.Corners()) {
        const POINT fixed = lacewyn::FrameTurn16(p, centre, degrees);
        // FrameTurn takes radians where FrameTurn16 takes whole degrees, so 90 becomes about
        // 1.5708 here.
        const POINT exact = lacewyn::FrameTurn(p, centre, degrees * 3.141592653589793 / 180);
        // The casts make the arguments fit %ld whatever integer type the platform's LONG is.
        std::printf("corner %ld,%ld turns to %ld,%ld (exact %ld,%ld)\n", static_cast<long>(p.x),
                    static_cast<long>(p.y), static_cast<long>(fixed.x), static_cast<long>(fixed.y),
                    static_cast<long>(exact.x), static_cast<long>(exact.y));
    }
    // Starts from the bounding box rather than the four corners, so a frame already pulled out of
    // shape is turned as its enclosing rectangle.
    const RECT turned = lacewyn::FrameTurnedBox(box, centre, degrees);
    std::printf("turned box %ld,%ld %ld,%ld\n", static_cast<long>(turned.left), static_cast<long>(turned.top),
                static_cast<long>(turned.right), static_cast<long>(turned.bottom));
}

// Sends one scripted event to the window; false for a word it does not know.
bool SendEvent(FrameWindow &window, const std::string &event) {
    // rfind with position 0 tests the prefix only, without searching the rest of the word.
    if (event.rfind("drag:", 0) == 0) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // All four numbers are required: drag:1,2,3 yields three and is refused. Text after the
        // fourth number is ignored.
        if (std::sscanf(event.c_str() + 5, "%d,%d,%d,%d", &x0, &y0, &x1, &y1) != 4)
            return false;
        // sendEvent handles the event before it returns, so the script needs no running event loop
        // and the event can live on the stack.
        auto send = [&window](QEvent::Type type, int x, int y, Qt::MouseButtons buttons) {
            QMouseEvent mouse(type, QPointF(x, y), window.mapToGlobal(QPointF(x, y)), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(&window, &mouse);
        };
        send(QEvent::MouseButtonPress, x0, y0, Qt::LeftButton);
        // A stop halfway makes the drag more than one jump: drag:0,0,100,40 passes through 50,20.
        send(QEvent::MouseMove, (x0 + x1) / 2, (y0 + y1) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, x1, y1, Qt::LeftButton);
        // On a release, Qt's set of held buttons no longer contains the one let go.
        send(QEvent::MouseButtonRelease, x1, y1, Qt::NoButton);
        return true;
    }
    if (event.rfind("key:", 0) == 0) {
        const std::string spec = event.substr(4);
        // Without a plus sign, find gives npos and substr takes the whole word.
        const std::string name = spec.substr(0, spec.find('+'));
        Qt::KeyboardModifiers modifiers;
        // Each modifier is searched for by itself, so left+ctrl+shift and left+shift+ctrl mean the
        // same.
        if (spec.find("+ctrl") != std::string::npos)
            modifiers |= Qt::ControlModifier;
        if (spec.find("+shift") != std::string::npos)
            modifiers |= Qt::ShiftModifier;
        const int key = name == "left"    ? Qt::Key_Left
                        : name == "right" ? Qt::Key_Right
                        : name == "up"    ? Qt::Key_Up
                        : name == "down"  ? Qt::Key_Down
                        : name == "shift" ? Qt::Key_Shift
                                          : 0;
        if (!key)
            return false;
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&window, &press);
        return true;
    }
    return false;
}

} // namespace

// Returns 0 when OUT was written, 1 when no picture came out, and 2 for bad arguments or an
// unreadable input, on which main prints the usage.
int FrameCommand(int argc, char **argv) {
    if (argc < 5)
        return 2;
    std::unique_ptr<lacewyn::TInterface> frame = FrameFor(argv[2]);
    const QImage image(QString::fromLocal8Bit(argv[3]));
    if (!frame || image.isNull())
        return 2;
    // Declared before the window, so it is destroyed after the window that refers to it.
    OwnedWorkArea picture = UprightPicture(image);
    if (!picture)
        return 1;
    bool snap = false;
    int turn16 = 0;
    bool printTurns = false, applyNow = false;
    std::vector<std::string> events;
    // Words that are not options are kept as events and checked later. A final --turn16 without
    // degrees therefore ends up there and is reported as an unknown event.
    for (int i = 5; i < argc; ++i) {
        if (std::strcmp(argv[i], "--snap") == 0)
            snap = true;
        else if (std::strcmp(argv[i], "--apply") == 0)
            applyNow = true;
        else if (std::strcmp(argv[i], "--turn16") == 0 && i + 1 < argc)
            printTurns = true, turn16 = std::atoi(argv[++i]);
        else
            events.emplace_back(argv[i]);
    }
    FrameWindow window(*picture, std::move(frame), snap, argv[4]);
    window.show();
    // With nothing scripted, the user drives the window. Closing it without Enter leaves Written()
    // false and gives exit code 1.
    if (events.empty() && !printTurns && !applyNow)
        return QApplication::exec() == 0 && window.Written() ? 0 : 1;
    for (const std::string &event : events)
        if (!SendEvent(window, event)) {
            // Stopping here skips the Enter below, so a script with a bad word writes no OUT, even
            // if its earlier events were carried out.
            std::fprintf(stderr, "unknown event %s\n", event.c_str());
            return 2;
        }
    // Printed after the events and before Enter, so the corners are those of the frame as shaped.
    if (printTurns)
        PrintTurns(window.Frame(), turn16);
    // A scripted run applies through the same key handler as a user, and Written() is settled once
    // sendEvent returns.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    return window.Written() ? 0 : 1;
}
