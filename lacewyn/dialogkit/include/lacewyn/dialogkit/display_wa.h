#pragma once
// The picture preview: paints a work area letterboxed into the control through a kvblit draw
// context that carries the application's colour correction.
#include <platform/win32/records.h>

#include <QPushButton>

namespace KvWA2000 {
class WA;
}

namespace lacewyn {

class CDisplayWA : public QPushButton {
    Q_OBJECT
public:
    explicit CDisplayWA(QWidget *parent = nullptr);

    // The work area to show (not owned; the owner keeps it alive while set), or null.
    void SetImage(KvWA2000::WA *image);
    KvWA2000::WA *Image() const { return image_; }
    // The picture rectangle in the client area; all zero without a work area.
    void GetImageRect(RECT &rect) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KvWA2000::WA *image_ = nullptr;
};

} // namespace lacewyn
