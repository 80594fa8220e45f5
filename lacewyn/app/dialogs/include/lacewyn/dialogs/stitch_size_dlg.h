#pragma once
// The "Size of canvas" dialog: the canvas size in stitches and the margins around the picture,
// optionally keeping the picture's proportions.
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/input/wizard_host.h>

#include <array>

class QComboBox;
class QLabel;
class QSpinBox;

namespace lacewyn {

inline constexpr int kStitchSizeDlgTemplate = 139;

using StitchSizeValues = SizePageValues;

// The size text: canvas size and margins converted by the fabric counts (empty for a count of 0
// and for other units).
QString StitchSizeText(const QString &format, const StitchSizeValues &values, int horzMargin, int vertMargin);
// The other side's size keeping propWidth:propHeight, or 0 when the picture has no room.
long long ProportionalSize(long long size, long long marginsAlong, long long marginsAcross, long long along,
                           long long across);

class [[gnu::visibility("default")]] CStitchSizeDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    explicit CStitchSizeDlg(QWidget *parent = nullptr);
    CStitchSizeDlg(int templateId, QWidget *parent);

    void SetValues(const StitchSizeValues &values) {
        values_ = values;
    }
    const StitchSizeValues &Values() const {
        return values_;
    }

    void OnInitDialog() override;
    void accept() override;

    QSpinBox &HorzSize() {
        return *size_[0];
    }
    QSpinBox &VertSize() {
        return *size_[1];
    }
    QSpinBox &HorzMargin() {
        return *margin_[0];
    }
    QSpinBox &VertMargin() {
        return *margin_[1];
    }
    QComboBox &UnitsList() {
        return *units_;
    }
    CDlgCheckBtn &Proportions() {
        return *proportions_;
    }
    QLabel &SizeText() {
        return *sizeText_;
    }

private:
    void BuildControls();
    void OnSize(int direction);
    void OnMargin(int direction);
    void OnProportions();
    // The size across direction follows the size along it.
    void Follow(int direction);
    void WriteSizeText();
    bool KeepsProportions() const;

    StitchSizeValues values_;
    bool initialised_ = false;
    std::array<QSpinBox *, 2> size_;
    std::array<QSpinBox *, 2> margin_;
    QComboBox *units_;
    CDlgCheckBtn *proportions_;
    QLabel *sizeText_;
    CDlgButton *ok_;
    CDlgButton *cancel_;
};

} // namespace lacewyn
