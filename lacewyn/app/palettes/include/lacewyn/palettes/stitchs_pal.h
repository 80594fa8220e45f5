#pragma once
// The "Stitch type" palette: 25 picture buttons, one per stitch kind; the chosen kind becomes the
// pattern's drawing stitch kind.
#include <lacewyn/palettes/floating_palette.h>
#include <lacewyn/palettes/picture_buttons.h>

#include <array>

namespace lacewyn {

class CStitchParams;
class PaletteFrame;

// Row index = stitch kind.
extern const std::array<PictureButtonRow, 25> StitchTypeButtonTable;

class __attribute__((visibility("default"))) CStitchsPal : public FloatingPalette {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 405;

    CStitchsPal(CStitchParams *params, PaletteFrame &frame, bool *openFlag, QWidget *parent);

    void OnInitDialog() override;
    // Selects the kind's button, none for -1 or a kind outside the table.
    void SetCurrent(int kind);
    int Current() const { return current_; }
    QButtonGroup &Buttons() const { return *buttons_; }
    void OnStitchButton(int buttonId);

protected:
    // Across the view from the tools palette: against its top-left corner.
    QPoint FirstStartPosition() const override;

private:
    CStitchParams *params_;
    PaletteFrame &frame_;
    QButtonGroup *buttons_;
    int current_ = -1;
};

} // namespace lacewyn
