#pragma once
// The "Color correction" dialog: the brightness factor of the colour correction, 0 to 10000.
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/help_dialog.h>

class QSpinBox;

namespace lacewyn {

inline constexpr int kColorsCorDlgTemplate = 209;

class [[gnu::visibility("default")]] CColorsCorDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    explicit CColorsCorDlg(QWidget *parent = nullptr);
    ~CColorsCorDlg() override;

    // Set before showing, read after OK.
    int factor = 0;

    void OnInitDialog() override;
    void accept() override;

    QSpinBox &FactorSpin() {
        return *spin_;
    }

private:
    QSpinBox *spin_;
    CDlgButton *ok_;
    CDlgButton *cancel_;
};

} // namespace lacewyn
