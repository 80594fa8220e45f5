#pragma once
// The "Floss properties" dialog: one thread colour of a brand, its name and its catalog number.
// The colour comes from the system colour dialog or from any pixel of the screen.
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/document/model/floss_color.h>

#include <QColor>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;

namespace lacewyn {

class CColorButton;
class CStitchButton;

inline constexpr int kFlossPropDlgTemplate = 431;

// Whether a floss name fits a line of a brand file, whose fields are comma-separated.
bool IsStorableFlossName(const QString &name);

class [[gnu::visibility("default")]] CFlossPropDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    using ColorPicker = std::function<std::optional<QColor>(QColor initial, QWidget * parent)>;
    // The screen pixel at a global point, or nothing when it cannot be read.
    using PixelReader = std::function<std::optional<QColor>(QPoint global)>;

    CFlossPropDlg(const CFlossColor &floss, const FlossArray &brandFlosses, QWidget *parent = nullptr);
    ~CFlossPropDlg() override;

    // The edited floss; read after OK.
    CFlossColor floss;

    void SetColorPicker(ColorPicker picker) {
        pickColor_ = std::move(picker);
    }
    void SetPixelReader(PixelReader reader) {
        readPixel_ = std::move(reader);
    }

    void OnInitDialog() override;
    void accept() override;

    // The screen picker: the next left-button release anywhere takes that pixel's colour.
    void StartPicking();
    bool Picking() const {
        return picking_;
    }
    void FinishPicking(QPoint global);

    QLineEdit &NameEdit() {
        return *name_;
    }
    QLineEdit &NumberEdit() {
        return *number_;
    }
    QPushButton &PickerButton() {
        return *picker_;
    }
    CColorButton &ColorButton() {
        return *color_;
    }
    const std::vector<int> &BrandNumbers() const {
        return brandNumbers_;
    }

protected:
    void mouseReleaseEvent(QMouseEvent * event) override;

private:
    void ChooseColor();
    void ShowColor();

    std::vector<int> brandNumbers_;
    bool picking_ = false;
    ColorPicker pickColor_;
    PixelReader readPixel_;
    QPushButton *picker_;
    CStitchButton *stitch_;
    CColorButton *color_;
    QLineEdit *name_;
    QLineEdit *number_;
    CDlgButton *ok_;
    CDlgButton *cancel_;
};

// The screen pixel through QScreen::grabWindow; nothing where the platform cannot read it.
std::optional<QColor> ReadScreenPixel(QPoint global);
// Native Wayland gives no screen pixels, so the picker is disabled there.
bool CanReadScreenPixels();

// Runs the dialog modally; the edited floss after OK, or nothing.
[[gnu::visibility("default")]] std::optional<CFlossColor>
RunFlossPropDlg(const CFlossColor &floss, const FlossArray &brandFlosses, QWidget *parent = nullptr);

} // namespace lacewyn
