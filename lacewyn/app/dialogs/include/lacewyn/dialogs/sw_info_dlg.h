#pragma once
// "Stitchwork info": the chart's size in stitches and in the preferred unit, the floss brands in
// use and the number of colours used.
#include <lacewyn/dialogkit/help_dialog.h>

#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;

namespace lacewyn {

class CDlgButton;

// What the stitchwork info shows; sizes in the unit are empty for the stitches unit and for a
// fabric count of 0.
struct StitchworkInfo {
    unsigned width = 0;
    unsigned height = 0;
    QString unitLabel;
    std::optional<double> unitWidth;
    std::optional<double> unitHeight;
    int usedColors = 0;
    QStringList brands;
};

// A float as the dialogs show it: at most six significant digits, no trailing zeros.
[[gnu::visibility("default")]] QString DialogFloat(std::optional<double> value);

class [[gnu::visibility("default")]] CSWInfoDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 351;

    explicit CSWInfoDlg(QWidget *parent = nullptr);
    ~CSWInfoDlg() override;

    void OnInitDialog() override;

    StitchworkInfo info; // filled before the run

    QComboBox &Brands() const {
        return *brands_;
    }
    // The texts of controls 1151, 1161, 1188, 1192, 1194, 1196 and 1202.
    QString Text(int id) const;

private:
    QComboBox *brands_;
    CDlgButton *ok_;
};

} // namespace lacewyn
