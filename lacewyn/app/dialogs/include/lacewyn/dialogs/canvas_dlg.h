/*
 * Declares a dialog that edits one stored set of canvas values, along with the colour constants
 * and conversions it works with. Values go in through SetValues and come out through Values, while
 * the controls are reached by reference accessors. The custom colour is kept apart from those
 * values.
 */
#pragma once
// The "Canvas Settings" dialog: canvas kind, canvas colour and fabric count.
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/input/wizard_host.h>

#include <QColor>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QSpinBox;

namespace lacewyn {

class CCanvasCmb;
class CCanvColoCmb;

inline constexpr int kCanvasDlgTemplate = 129;
inline constexpr int kCanvasColorCount = 12;
// The fixed colours fill indices 0 to 10, so the custom item is index 11 and the count is 11 + 1 =
// 12.
inline constexpr int kCustomCanvasColor = 11;
inline constexpr int kCreamCanvasColor = 1;

// The fixed canvas colours; the last item is the remembered custom colour.
const std::array<QColor, kCustomCanvasColor> &CanvasColors();
// Colour references are 0x00BBGGRR.
int ColorToRef(QColor color);
// Red sits in the lowest byte: red 255, green 128, blue 0 corresponds to 0x000080FF.
QColor RefToColor(int ref);

using CanvasValues = CanvasPageValues;

class [[gnu::visibility("default")]] CCanvasDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    using ColorPicker = std::function<std::optional<QColor>(QColor initial, QWidget * parent)>;

    explicit CCanvasDlg(QWidget *parent = nullptr);
    CCanvasDlg(int templateId, QWidget *parent);
    // Writes the custom colour back to the profile, after OK and Cancel alike.
    ~CCanvasDlg() override;

    // Stores a copy and leaves the controls alone, so a call by itself changes nothing on screen.
    void SetValues(const CanvasValues &values) {
        values_ = values;
    }
    // The reference points into the dialog, so copy the values if they must outlive it.
    const CanvasValues &Values() const {
        return values_;
    }
    // The system colour dialog; tests put their own in.
    void SetColorPicker(ColorPicker picker) {
        pickColor_ = std::move(picker);
    }

    void OnInitDialog() override;
    void accept() override;

    CCanvasCmb &KindList() {
        return *kind_;
    }
    CCanvColoCmb &ColorList() {
        return *color_;
    }
    QComboBox &UnitsList() {
        return *units_;
    }
    QSpinBox &HorzCount() {
        return *counts_[0];
    }
    QSpinBox &VertCount() {
        return *counts_[1];
    }
    QLabel &HorzLabel() {
        return *labels_[0];
    }
    QLabel &VertLabel() {
        return *labels_[1];
    }
    CDlgCheckBtn &SquareStitch() {
        return *square_;
    }
    QColor CustomColor() const {
        return custom_;
    }

private:
    void BuildControls();
    void OnUserCountEdit(int direction);
    void TakeCount(int direction);
    void OnSquareStitch();
    void OnUnits(int index);
    void OnColor(int index);
    void ShowUnits();
    QColor ItemColor(int index) const;
    void ShowColorInKinds();

    CanvasValues values_;
    std::array<int, 2> shown_{14, 14};
    bool countsEdited_ = false;
    bool initialised_ = false;
    // White until another custom colour is set.
    QColor custom_{255, 255, 255};
    ColorPicker pickColor_;
    CCanvasCmb *kind_;
    CCanvColoCmb *color_;
    QComboBox *units_;
    // Index 0 is horizontal and 1 vertical, here and in the labels. The pointers have no initial
    // value, so they must be set before an accessor dereferences them.
    std::array<QSpinBox *, 2> counts_;
    std::array<QLabel *, 2> labels_;
    CDlgCheckBtn *square_;
    CDlgButton *ok_;
    CDlgButton *cancel_;
};

} // namespace lacewyn
