#pragma once
// The "Picture info" dialog: the picture's size in pixels and in a physical unit, and where it
// was opened from. The caller fills every member before showing it.
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/help_dialog.h>

#include <QString>

class QLabel;

namespace lacewyn {

inline constexpr int kImageInfoDlgTemplate = 162;

class [[gnu::visibility("default")]] CImageInfoDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    explicit CImageInfoDlg(QWidget *parent = nullptr);
    ~CImageInfoDlg() override;

    QString horzUnit;
    QString vertUnit;
    double horzSize = 0.0;
    double vertSize = 0.0;
    int horzPixels = 0;
    int vertPixels = 0;
    QString source;

    void OnInitDialog() override;

    // Pixels, physical size and unit of a direction (0 horizontal, 1 vertical).
    QLabel &PixelsLabel(int direction) {
        return *pixels_[direction];
    }
    QLabel &SizeLabel(int direction) {
        return *sizes_[direction];
    }
    QLabel &UnitLabel(int direction) {
        return *units_[direction];
    }
    QLabel &SourceLabel() {
        return *source_;
    }

private:
    QLabel *pixels_[2];
    QLabel *sizes_[2];
    QLabel *units_[2];
    QLabel *source_;
    CDlgButton *ok_;
};

} // namespace lacewyn
