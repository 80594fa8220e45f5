#pragma once
// "Type of Stitch": one stitch kind chosen from a list with pictures. Derived wizard pages use
// it with a template of their own.
#include <lacewyn/dialogkit/help_dialog.h>

#include <array>

namespace lacewyn {

class CDlgButton;
class CStitchCmb;

// The combo's item texts by stitch kind (string ids).
extern const std::array<int, 25> StitchKindNameTable;

class [[gnu::visibility("default")]] CStitchDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 144;
    static constexpr int kItemHeight = 32;

    explicit CStitchDlg(QWidget *parent = nullptr) : CStitchDlg(kTemplateId, parent) {}
    CStitchDlg(int templateId, QWidget *parent);
    ~CStitchDlg() override;

    void OnInitDialog() override;
    // Reads the combo's selection and ends with OK.
    void OnOK();

    int chosen = 0; // the stitch kind, exchanged with the combo's selection

    CStitchCmb &Combo() const {
        return *combo_;
    }

private:
    CStitchCmb *combo_;
    CDlgButton *ok_;
    CDlgButton *cancel_;
};

} // namespace lacewyn
