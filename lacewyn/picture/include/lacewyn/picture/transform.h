#pragma once
// Turns one source work area into a new one: rotated by any angle, scaled (a negative size
// mirrors) or warped onto a quadrilateral. Sub-pixel positions are sixteenths and every bilinear
// blend divides by 225. The caller sets a source, runs one operation and reads the result, which
// the object keeps until the next operation or its destruction.
#include <cstdint>
#include <utility>

#include <kvwa/kvwa.h>
#include <platform/win32/records.h>

#include "lacewyn/picture/row_progress_counter.h"
#include "lacewyn/picture/wa_create.h"

namespace lacewyn {

// The colour (0x00BBGGRR) uncovered corners take when grey and colour pictures are rotated;
// black until the rotate command stores the user's choice.
COLORREF RotationBackground();
void SetRotationBackground(COLORREF colour);

class Transform {
public:
    Transform() = default;
    Transform(const Transform &) = delete;
    Transform &operator=(const Transform &) = delete;
    virtual ~Transform();

    // A non-null work area becomes the source (null keeps the current one); origin, rectangle
    // (right and bottom exclusive) and the two edge flags always take the values given.
    void SetSource(KvWA2000::WA *source, int originX, int originY, int left, int top, int right, int bottom,
                   bool fadeGreyEdges, bool fillBackground);
    void SetSmoothEdges(bool on) { smoothEdges_ = on; }
    // The index palette pictures take where no source pixel lands.
    void SetBackgroundIndex(uint8_t index) { backgroundIndex_ = index; }

    // Each answers 1 when the result is complete, 0 on failure or when the progress stopped it
    // (the partly filled result stays). Progress, when given, counts every finished output row.
    virtual int Scale(int width, int height, RowProgressCounter *progress = nullptr);
    // Positive angles turn clockwise as seen on screen.
    virtual int Rotate(double angle, bool inRadians, RowProgressCounter *progress = nullptr);
    virtual int RotateDegrees(int degrees, RowProgressCounter *progress = nullptr);
    // Maps the whole source onto the quadrilateral of the four points (x0, y0 .. x3, y3), which
    // are rewritten relative to the first. Grey and colour pictures only.
    virtual int Warp(int points[8]);

    // The last result, still held by the object; add a reference to keep it.
    KvWA2000::WA *Result() const { return result_.get(); }

private:
    RECT EffectiveRect() const;
    void ReplaceResult(OwnedWorkArea result) { result_ = std::move(result); }

    KvWA2000::WA *source_ = nullptr;
    OwnedWorkArea result_;
    POINT origin_{0, 0};
    RECT rect_{0, 0, 0, 0};
    bool smoothEdges_ = true;
    bool fadeGreyEdges_ = true;
    bool fillBackground_ = true;
    uint8_t backgroundIndex_ = 0;
};

} // namespace lacewyn
