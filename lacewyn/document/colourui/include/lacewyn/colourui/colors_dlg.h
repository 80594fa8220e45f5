#pragma once
// The "Floss Colors" dialog: the pattern's brand and floss list, chosen automatically or edited
// by hand, saved and loaded as palettes. It works on a copy of the document and hands the result
// to the document on Apply and OK; Cancel after an Apply undoes what was applied.
#include <lacewyn/colourui/brand_list.h>
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/document/model/floss_color.h>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace lacewyn {

class CDlgButton;
class CDlgCheckBtn;
class CFlossBrand;
class CGreatSelColorButton;
class CLacewyn40Doc;
class COneSymbol;

class __attribute__((visibility("default"))) CColors : public CTmHelpDlg {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 115;
    static constexpr int kWizardTemplateId = 363;

    CColors(CLacewyn40Doc *doc, QWidget *parent = nullptr);
    // The wizard's page form; the page supplies the document with SetDocument.
    CColors(int templateId, QWidget *parent);
    ~CColors() override;

    void SetDocument(CLacewyn40Doc *doc);
    void OnInitDialog() override;
    void ApplyChanges();
    void RefreshList();

    void OnBrandChanged();
    void OnForPicture();
    void OnForBrand();
    void OnColorClicked();
    void OnAdd();
    void OnAddCustom();
    void OnDelete();
    void OnViewDetails();
    void OnSave();
    void OnLoad();
    void OnSymbol();
    void OnApply();
    void OnOK();
    void OnCancel();
    // The up-down buddy of the wanted-colours box: one step within its range.
    void StepWanted(int delta);

    // The box read as a whole number (0 when it holds none).
    int WantedBox() const;
    void SetWantedBox(int value);
    std::pair<int, int> WantedRange() const { return {2, rangeTop_}; }
    CLacewyn40Doc &Working() const { return *working_; }
    const std::vector<BrandEntry> &Brands() const { return brands_; }
    int BrandIndex() const { return brandIndex_; }
    QComboBox &BrandCombo() const { return *brandCombo_; }
    CGreatSelColorButton &ColorList() const { return *list_; }
    COneSymbol &SymbolButton() const { return *symbol_; }
    QString Text(int id) const;
    QWidget &Control(int id) const;
    const QString &PalettePath() const { return palettePath_; }

protected:
    void reject() override { OnCancel(); }

private:
    void BuildControls();
    // Reads the brand of entry index; false (with a message) when it cannot be read.
    bool LoadBrand(int index);
    int BrandCount() const;
    int SelectedFloss() const;
    void AddFloss(CFlossColor floss);
    void UpdateOkButtons();

    CLacewyn40Doc *doc_ = nullptr;
    std::unique_ptr<CLacewyn40Doc> working_;
    QString openingBrandPath_;
    std::vector<BrandEntry> brands_;
    std::unique_ptr<CFlossBrand> brand_;
    int brandIndex_ = -1;
    int rangeTop_ = 255;
    QString palettePath_;
    bool notApplied_ = true;
    CFlossColor currentBeforeSort_;

    CDlgButton *addCustom_ = nullptr;
    CDlgButton *apply_ = nullptr;
    CDlgButton *save_ = nullptr;
    CDlgButton *load_ = nullptr;
    CDlgButton *forBrand_ = nullptr;
    CDlgButton *delete_ = nullptr;
    CDlgButton *add_ = nullptr;
    CDlgButton *forPicture_ = nullptr;
    CDlgButton *ok_ = nullptr;
    CDlgButton *cancel_ = nullptr;
    COneSymbol *symbol_ = nullptr;
    CGreatSelColorButton *list_ = nullptr;
    QLineEdit *wanted_ = nullptr;
    QToolButton *up_ = nullptr;
    QToolButton *down_ = nullptr;
    QComboBox *brandCombo_ = nullptr;
    CDlgCheckBtn *viewDetails_ = nullptr;
    QLabel *brandCount_ = nullptr;
    QLabel *wantedLabel_ = nullptr;
    QLabel *flossCount_ = nullptr;
    QLabel *info_ = nullptr;
};

} // namespace lacewyn
