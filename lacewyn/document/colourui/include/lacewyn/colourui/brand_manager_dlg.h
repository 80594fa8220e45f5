#pragma once
// The "Brands manager" dialog: edits the thread-brand files of the brand folder (flosses, name),
// creates new brands and deletes brand files. Changes stay in memory until "Save".
#include <lacewyn/colourui/brand_list.h>
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/document/model/floss_color.h>

class QComboBox;
class QLineEdit;

namespace lacewyn {

class CColorButton;
class CColorsList;
class CDlgButton;
class CStitchButton;

// The "Brand name" dialog.
class __attribute__((visibility("default"))) CBrandName : public CTmHelpDlg {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 432;

    explicit CBrandName(QWidget *parent = nullptr);
    void OnInitDialog() override;

    QString name; // set before the run, read after OK
    QLineEdit &Edit() const { return *edit_; }
    void OnOK();

private:
    QLineEdit *edit_;
};

class __attribute__((visibility("default"))) CBrandManagerDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 430;

    explicit CBrandManagerDlg(QWidget *parent = nullptr);
    ~CBrandManagerDlg() override;

    void OnInitDialog() override;
    // Writes the brand in memory to the file of entry index; false (with a message) on failure,
    // leaving the file and the changed flag as they were.
    bool SaveBrand(int index);
    void OnBrandChanged();
    void OnNewBrand();
    void OnAddFloss();
    void OnEditFloss();
    void OnDeleteFloss();
    void OnRenameBrand();
    void OnDeleteBrand();
    void OnFlossSelected();
    void OnOK();
    void OnCancel();
    // Enables the floss buttons by the selection and the brand's size.
    void UpdateButtons();

    bool Changed() const { return changed_; }
    int BrandIndex() const { return brandIndex_; }
    const QString &BrandName() const { return brandName_; }
    const FlossArray &Flosses() const { return flosses_; }
    const std::vector<BrandEntry> &Brands() const { return brands_; }
    QComboBox &BrandCombo() const { return *combo_; }
    CColorsList &List() const { return *list_; }
    CColorButton &Swatch() const { return *swatch_; }
    CStitchButton &Stitch() const { return *stitch_; }
    CDlgButton &Button(int id) const;

protected:
    void reject() override { OnCancel(); }

private:
    void LoadBrand(int index);
    void ShowSelectedColour();
    int SelectedFloss() const;
    // Asks the changed question before leaving the brand in memory; false when the user stays.
    bool SettleChanges();
    void SelectCombo(int index);
    // Names the brand file format cannot hold are refused with a message.
    bool AcceptableBrandName(const QString &name);
    bool AcceptableFlossName(const QString &name);

    int brandIndex_ = -1;
    bool changed_ = false;
    std::vector<BrandEntry> brands_;
    QString brandName_;
    QString nameBeforeRename_;
    FlossArray flosses_;

    CDlgButton *deleteBrand_;
    CDlgButton *rename_;
    CDlgButton *deleteFloss_;
    CColorButton *swatch_;
    CStitchButton *stitch_;
    CDlgButton *edit_;
    CColorsList *list_;
    QComboBox *combo_;
    CDlgButton *save_;
    CDlgButton *close_;
    CDlgButton *addFloss_;
    CDlgButton *newBrand_;
};

} // namespace lacewyn
