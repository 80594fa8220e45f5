#pragma once
// The program's picture display: the view's initial picture and the picture being edited, painted
// through the display library at the view's zoom and scroll position.
#include <lacewyn/render/chart_paint.h>

namespace lacewyn {

class ProgramPictureDisplay : public PictureDisplay {
public:
    void DrawInitialPicture(const ChartPaint &paint) override;
    void DrawPictureEditing(const ChartPaint &paint) override;
};

} // namespace lacewyn
