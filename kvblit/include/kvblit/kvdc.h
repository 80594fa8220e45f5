#pragma once
// The device a context paints on: a QPainter for true-colour targets (widgets, RGB32 images,
// printers), or an 8-bit or 1-bit image written directly, since QPainter cannot paint on those.
#include <QImage>
#include <QPainter>

class KvDC {
public:
    enum class Kind { TrueColour, Palette, LowColour };

    // True colour: everything goes through the painter.
    explicit KvDC(QPainter *painter) : painter_(painter), kind_(Kind::TrueColour) {}
    // A palette display: the image's colour table is the system palette, of which the first and
    // last reserved / 2 entries are fixed.
    static KvDC paletteDisplay(QImage *image, int reserved) { return KvDC(image, Kind::Palette, reserved); }
    // A fixed display of at most 16 colours (Format_Indexed8 or Format_Mono).
    static KvDC lowColourDisplay(QImage *image) { return KvDC(image, Kind::LowColour, 0); }

    Kind kind() const { return kind_; }
    QPainter *painter() const { return painter_; }
    QImage *image() const { return image_; }
    int reserved() const { return reserved_; }
    bool isPaletteDevice() const { return kind_ == Kind::Palette; }
    int bitsPerPixel() const {
        if (kind_ == Kind::TrueColour)
            return 32;
        return image_->format() == QImage::Format_Mono || image_->format() == QImage::Format_MonoLSB ? 1 : 8;
    }
    int paletteSize() const { return kind_ == Kind::Palette ? 256 : 0; }

private:
    KvDC(QImage *image, Kind kind, int reserved) : image_(image), kind_(kind), reserved_(reserved) {}

    QPainter *painter_ = nullptr;
    QImage *image_ = nullptr;
    Kind kind_;
    int reserved_ = 0;
};
