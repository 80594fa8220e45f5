#pragma once
// The "Tools" palette: 20 picture buttons, one per editing tool; the chosen tool becomes the
// document's tool. Tool tips also go to the status bar.
#include <lacewyn/palettes/floating_palette.h>
#include <lacewyn/palettes/picture_buttons.h>

#include <array>

namespace lacewyn {

class CLacewyn40Doc;
class PaletteFrame;

extern const std::array<PictureButtonRow, 20> ToolButtonTable;

inline constexpr int kMotifBrushButton = 1245;

class __attribute__((visibility("default"))) CToolsPal : public FloatingPalette {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 409;

    // The palette first sits at the top-right corner of the active view, just above its top.
    CToolsPal(CLacewyn40Doc *doc, PaletteFrame &frame, bool *openFlag, QWidget *parent);

    void OnInitDialog() override;
    // Selects the button of the tool; none for a tool without a button (the neutral 21, -1).
    void SetCurrent(int tool);
    QButtonGroup &Buttons() const { return *buttons_; }
    void OnToolButton(int buttonId);

protected:
    QPoint FirstStartPosition() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CLacewyn40Doc *doc_;
    PaletteFrame &frame_;
    QButtonGroup *buttons_;
};

} // namespace lacewyn
