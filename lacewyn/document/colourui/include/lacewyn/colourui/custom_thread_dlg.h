#pragma once
// The "Custom thread" dialog: one custom thread, either a colour picked with the colour dialog
// or a mix of brand flosses whose colour is their mean.
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/document/model/floss_color.h>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace lacewyn {

class CColorButton;
class CDlgButton;
class CDlgCheckBtn;
class CGreatSelColorButton;
class CLacewyn40Doc;

class __attribute__((visibility("default"))) CCustomThreadDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 386;

    // existing: the custom threads so far, used to propose a free name and number (not owned).
    CCustomThreadDlg(CLacewyn40Doc *doc, const FlossArray *existing, QWidget *parent = nullptr);
    ~CCustomThreadDlg() override;

    void OnInitDialog() override;
    void UpdateMode();
    void UpdateMixResult();
    QString MakeDescriptiveName() const;
    void OnAddComponent();
    void OnDeleteComponent();
    void OnViewDetails();
    void OnResultColor();
    void OnGenerateName();
    void OnOK();

    // After OK: name, number, colour and brand name; the path and symbol are the caller's.
    CFlossColor resultFloss;

    const FlossArray &Components() const { return components_; }
    QColor ResultColour() const;
    QString ThreadName() const;
    int ThreadNumber() const;
    bool MixMode() const;
    QString ResultLabel() const;
    QString MixedCount() const;
    QWidget &Control(int id) const;
    CGreatSelColorButton &ComponentList() const { return *list_; }
    CDlgCheckBtn &MixCheck() const { return *mix_; }

private:
    void RefillList(int select);

    CLacewyn40Doc *doc_;
    const FlossArray *existing_;
    FlossArray components_;

    CDlgButton *generateName_;
    CGreatSelColorButton *list_;
    CDlgButton *delete_;
    QSpinBox *number_;
    CColorButton *resultColour_;
    CDlgButton *add_;
    CDlgButton *ok_;
    CDlgButton *cancel_;
    CDlgCheckBtn *mix_;
    CDlgCheckBtn *viewDetails_;
    QLineEdit *name_;
    QLabel *resultLabel_;
    QLabel *count_;
    QLabel *countLabel_;
    QWidget *group_;
};

} // namespace lacewyn
