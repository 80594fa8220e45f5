#pragma once
// "Stitch work settings": the four settings pages of a chart on tabs (Floss Colors, Canvas Size,
// Canvas, Default Stitch). The pages edit a working copy of the document's parameters (the floss
// page a snapshot of the document); Finish writes both into the document, makes the chart and
// stores the parameters as the defaults; Close keeps only the floss page's edits. No
// command of the program opens it; the picture tool's "sheet" mode shows it.
#include <lacewyn/document/model/stitch_params.h>
#include <lacewyn/input/conversion_wizard.h>

#include <QTabBar>

#include <memory>

namespace lacewyn {

inline constexpr int kStitchSheetTemplate = 191;
inline constexpr int kStitchSheetStdTemplate = 408;
inline constexpr int kSheetTabsId = 1212;
inline constexpr int kTabBitmap = 329;

// The sheet's tabs: in the graphical look each tab is tiled with the skin's button bitmap, its
// copies mirrored so that neighbours meet edge to edge, under a shadowed caption.
class CPaletteTab : public QTabBar {
    Q_OBJECT
public:
    explicit CPaletteTab(bool ownerDrawn, QWidget *parent = nullptr);
    bool OwnerDrawn() const { return ownerDrawn_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool ownerDrawn_;
};

// The Default Stitch page: the stitch kind of the program's stitch dialog.
class CPage4 {
public:
    explicit CPage4(std::unique_ptr<StitchKindPage> page) : page_(std::move(page)) {}
    CTmHelpDlg &Dialog() { return page_->Dialog(); }
    StitchKindPage &Page() { return *page_; }

private:
    std::unique_ptr<StitchKindPage> page_;
};

class CWizardStitch : public CTmHelpDlg {
    Q_OBJECT
public:
    CWizardStitch(CLacewyn40Doc &doc, WizardHost &host, QWidget *parent = nullptr)
        : CWizardStitch(doc, host, kStitchSheetTemplate, parent) {}
    CWizardStitch(CLacewyn40Doc &doc, WizardHost &host, int templateId, QWidget *parent);
    ~CWizardStitch() override;

    void OnInitDialog() override;
    void OnFinish();
    // Close: the working parameters are dropped, the floss page's edits kept.
    void reject() override;
    // Commits the tab that is left, then loads and shows the new one.
    void OnTabChanged(int tab);

    const CStitchParams &Working() const { return working_; }
    int Units() const { return units_; }
    CPaletteTab &Tabs() const { return *tabs_; }
    CPage1 &FlossPage() const { return *page1_; }
    CPage2 &SizePage() const { return *page2_; }
    CPage3 &CanvasSettingsPage() const { return *page3_; }
    CPage4 &StitchPage() const { return *page4_; }
    CTmHelpDlg &CurrentPage() const;

protected:
    // The shown page follows the frame wherever the layout places it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Commit(int tab);
    void PlaceCurrentPage();
    void Load(int tab);

    CLacewyn40Doc &doc_;
    WizardHost &host_;
    CStitchParams working_;
    bool hasPicture_;
    int units_;
    int shownTab_ = 0;
    bool initialised_ = false;
    CPaletteTab *tabs_;
    QWidget *frame_;
    CPage1 *page1_;
    std::unique_ptr<CPage2> page2_;
    std::unique_ptr<CPage3> page3_;
    std::unique_ptr<CPage4> page4_;
};

class CWizardStitchStd : public CWizardStitch {
    Q_OBJECT
public:
    CWizardStitchStd(CLacewyn40Doc &doc, WizardHost &host, QWidget *parent = nullptr)
        : CWizardStitch(doc, host, kStitchSheetStdTemplate, parent) {}
};

} // namespace lacewyn
