/*
 * Draws push buttons and check marks from skin bitmaps and turns a click into a command signal
 * carrying the control's id. SetOwnerDraw chooses between skinned and standard push button
 * drawing, and paintEvent follows that flag. The check and radio classes override nextCheckState,
 * which Qt runs before clicked, so the state is settled by the time command goes out.
 */
#include <lacewyn/dialogkit/dialog_buttons.h>

#include <lacewyn/dialogkit/skin.h>

#include <QPainter>

namespace lacewyn {
namespace {

// Width of the two end pieces, copied once each; just the columns between them repeat.
constexpr int kCap = 13;

} // namespace

CDlgButton::CDlgButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {
    connect(this, &QPushButton::clicked, this, [this] { emit command(ControlId(this)); });
}

void CDlgButton::SetOwnerDraw(bool on) {
    ownerDraw_ = on;
    const QPixmap normal = on ? LoadSkin(kSkinPushNormal) : QPixmap();
    if (on && !normal.isNull() && normal.height() > 0) {
        setFixedHeight(normal.height());
    } else {
        // setFixedHeight set both limits, so both are reset here; otherwise the button would stay
        // locked at the skin's height.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
    update();
}

void CDlgButton::paintEvent(QPaintEvent *event) {
    if (!ownerDraw_) {
        QPushButton::paintEvent(event);
        return;
    }
    const bool pushed = isDown();
    const QPixmap bitmap = LoadSkin(pushed ? kSkinPushPushed : kSkinPushNormal);
    QPainter painter(this);
    // A 60 pixel bitmap leaves a middle of 34. On a 100 pixel button the copies start at 13, 47
    // and 81, and the clip cuts the last one at 87, where the right end piece begins.
    const int w = width(), bw = bitmap.width(), middle = bw - 2 * kCap;
    if (!bitmap.isNull()) {
        painter.drawPixmap(0, 0, bitmap, 0, 0, kCap, bitmap.height());
        if (middle > 0) {
            painter.setClipRect(kCap, 0, w - 2 * kCap, height());
            for (int x = kCap; x < w - kCap; x += middle)
                painter.drawPixmap(x, 0, bitmap, kCap, 0, middle, bitmap.height());
            painter.setClipping(false);
        }
        painter.drawPixmap(w - kCap, 0, bitmap, bw - kCap, 0, kCap, bitmap.height());
    }
    painter.setPen(isEnabled() ? QColor(0, 0, 0) : QColor(128, 128, 128));
    const int shift = pushed ? 1 : -1;
    // The mnemonic is underlined, as a standard button shows it.
    painter.drawText(rect().translated(shift, shift),
                     Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
}

// A null bitmap has width 0, so the label then starts 4 pixels from the left edge.
void PaintCheckMark(QAbstractButton &button, int bitmapId) {
    QPainter painter(&button);
    const QPixmap bitmap = LoadSkin(bitmapId);
    painter.drawPixmap(0, (button.height() - bitmap.height()) / 2, bitmap);
    painter.setFont(KitFont(80));
    painter.setPen(button.palette().color(QPalette::WindowText));
    painter.drawText(button.rect().adjusted(bitmap.width() + 4, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                     button.text());
}

CDlgCheckBtn::CDlgCheckBtn(const QString &text, QWidget *parent) : CheckButtonBase(text, parent) {
    connect(this, &QAbstractButton::clicked, this, [this] { emit command(ControlId(this)); });
}

void CDlgCheckBtn::nextCheckState() {
    // Any non-zero state goes to 0, so a click leaves 0 or 1.
    SetCheck(GetCheck() ? 0 : 1);
}

CDlgRadioBtn::CDlgRadioBtn(const QString &text, QWidget *parent) : RadioButtonBase(text, parent) {
    // Otherwise Qt would uncheck sibling radio buttons when one is checked.
    setAutoExclusive(false);
    connect(this, &QAbstractButton::clicked, this, [this] { emit command(ControlId(this)); });
}

void CDlgRadioBtn::nextCheckState() {
    setChecked(GetCheck() != 0); // undo the toggle the click would make
}

} // namespace lacewyn
