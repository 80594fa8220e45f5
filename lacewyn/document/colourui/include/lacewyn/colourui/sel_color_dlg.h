#pragma once
// The "Select color" dialog: the user picks one floss among the pattern's flosses or among all
// flosses of a brand; in brand-only mode it also keeps the custom threads of "Custom.dat".
#include <lacewyn/colourui/brand_list.h>
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/document/model/floss_brand.h>
#include <lacewyn/document/model/stitch_params.h>

#include <memory>

class QComboBox;
class QLabel;

namespace lacewyn {

class CDlgButton;
class CDlgCheckBtn;
class CGreatSelColorButton;
class CLacewyn40Doc;

class __attribute__((visibility("default"))) CSelColorDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 148;

    explicit CSelColorDlg(CLacewyn40Doc *doc, QWidget *parent = nullptr);
    ~CSelColorDlg() override;

    void OnInitDialog() override;
    bool IsCustomBrandSelected() const;
    // Writes the custom threads back to "Custom.dat"; false (with a message) when it fails.
    bool RewriteCustomBrand();

    void OnShowCurrent();
    void OnShowBrand();
    void OnColorClicked();
    void OnViewDetails();
    void OnBrandChanged();
    void OnAddCustom();
    void OnDeleteCustom();
    void OnPrint();
    void OnOK();

    // Set before the run; the parameters are read back after OK.
    CStitchParams params{BrandSearch::Optional};
    bool brandOnly = false;
    // The floss chosen, after OK.
    CFlossColor resultFloss;

    bool BrandMode() const { return brandMode_; }
    int BrandIndex() const { return brandIndex_; }
    const FlossArray &BrandFlosses() const { return brandFlosses_; }
    const std::vector<BrandEntry> &Brands() const { return brands_; }
    CGreatSelColorButton &ColorList() const { return *list_; }
    QComboBox &BrandCombo() const { return *brandCombo_; }
    QString InfoText() const;
    CDlgButton &Button(int id) const;
    CDlgCheckBtn &Check(int id) const;

private:
    void BuildControls();
    void FillList();
    void SelectionUpdate();
    void UpdateCustomButtons();
    void UpdateModeControls();
    void LoadBrand(int index);
    // The floss array the list shows.
    FlossArray &Working() { return brandMode_ ? brandFlosses_ : shownFlosses_; }

    CLacewyn40Doc *doc_;
    bool brandMode_ = false;
    bool detailsView_ = true;
    int brandIndex_ = 0;
    FlossArray brandFlosses_;
    // A copy of the parameters' flosses for the list, so sorting reorders rows, not the chart.
    FlossArray shownFlosses_;
    std::vector<BrandEntry> brands_;
    // The custom threads as edited here; kept across brand switches until OK writes them.
    FlossArray customThreads_;
    QString customPath_;
    QString customName_;
    bool customModified_ = false;

    CDlgButton *print_ = nullptr;
    CDlgButton *deleteColor_ = nullptr;
    CDlgButton *addColor_ = nullptr;
    CDlgButton *ok_ = nullptr;
    CDlgButton *cancel_ = nullptr;
    CDlgCheckBtn *viewDetails_ = nullptr;
    CDlgCheckBtn *showCurrent_ = nullptr;
    CDlgCheckBtn *showBrand_ = nullptr;
    QLabel *brandLabel_ = nullptr;
    QComboBox *brandCombo_ = nullptr;
    QLabel *info_ = nullptr;
    CGreatSelColorButton *list_ = nullptr;
};

} // namespace lacewyn
