#pragma once
// The strip one rectangle is rendered into, and the output format the device class fixes for it.
#include <QImage>
#include <QVector>

namespace kvblit {

struct StripFormat {
    // 8 (indices into table) or 24 (B, G, R rows, stored expanded as RGB32).
    int bits = 24;
    QVector<QRgb> table;
};

// Two strip images kept between paints and only grown: the rendered strip and a second one for
// colour-managed rows.
class StripBuffers {
public:
    StripBuffers() = default;
    StripBuffers(const StripBuffers &) = delete;
    StripBuffers &operator=(const StripBuffers &) = delete;
    // Hands the true-colour strip to the next context made on this thread, which then need not
    // fault in fresh pages when contexts are made per paint.
    ~StripBuffers();

    // A strip of at least width x height in the format; throws bltbadparams when it cannot be made.
    QImage &Strip(int width, int height, const StripFormat &format);
    QImage &Second(int width, int height);

private:
    static QImage &Grow(QImage &buffer, int width, int height, QImage::Format format);
    QImage strip_;
    QImage indexed_;
    QImage second_;
};

} // namespace kvblit
