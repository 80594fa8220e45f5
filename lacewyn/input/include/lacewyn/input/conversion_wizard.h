#pragma once
// The conversion wizard: the modal dialog that leads from a picture to a chart (picture mode:
// Adjust Image, Filter Image, Canvas Size, Canvas, Floss Colors) or sets up an empty grid
// (new-grid mode: the last three). Apply writes the current page into the document and shows
// the document behind the wizard in the Preview list's display mode.
#include <lacewyn/colourui/colors_dlg.h>
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/document/archive/work_area_stream.h>
#include <lacewyn/input/wizard_host.h>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QFrame;

namespace lacewyn {

class CAdjustImage;
class CStitchParams;
class CDlgButton;
class CFilterImage;
class CLacewyn40Doc;

inline constexpr int kWizardTemplate = 384;
inline constexpr int kPreviewComboId = 1270;
inline constexpr int kWizardApplyId = 1271;
inline constexpr int kWizardNextId = 1;
inline constexpr int kWizardCloseId = 2;
inline constexpr int kWizardPrevId = 3;
inline constexpr int kWizardFrameId = 1214;
inline constexpr int kContinueWizardCommand = 33109;

enum WizardMode : int { kNewGridWizard = 0, kPictureWizard = 1 };

// Makes the dialog a hidden child of the frame's parent lying over the frame, painting no skin
// background of its own.
void EmbedWizardPage(CTmHelpDlg &page, QWidget &frame);

// The document display mode a Preview entry stands for; the new-grid list lacks "Initial picture".
int PreviewDisplayMode(int wizardMode, int previewIndex);

// Floss Colors as a page: it edits a snapshot of the document and applies to the document.
class CPage1 : public CColors {
    Q_OBJECT
public:
    explicit CPage1(QWidget *parent = nullptr);
    ~CPage1() override;
    void LoadFromDocument(CLacewyn40Doc &doc);
    void OnInitDialog() override;
    // The snapshot's picture becomes the document's, so "For picture" sees the pages' edits.
    void RenewPicture();
    void ApplyToDocument();
    // Whether the page's brand, floss list or wanted colours changed since it was loaded.
    bool HasEdits() const;
    // The page's brand, floss list and wanted colours, as the document holds them after an apply.
    static void CopyFlossChoice(const CStitchParams &from, CStitchParams &to);
    // Enter and Esc inside the page never end it or undo an Apply.
    void done(int) override {}
    void accept() override {}
    void reject() override {}

private:
    CLacewyn40Doc *doc_ = nullptr;
    // The page's parameters when it was loaded and shown (showing picks the brand's list).
    std::unique_ptr<CStitchParams> loaded_;
    void RememberLoaded();
};

// Canvas Size over the program's page.
class CPage2 {
public:
    explicit CPage2(std::unique_ptr<StitchSizePage> page) : page_(std::move(page)) {}
    CTmHelpDlg &Dialog() { return page_->Dialog(); }
    // The values of the document, as the page shows them.
    static SizePageValues ValuesOf(const CLacewyn40Doc &doc);
    // The same from other parameters of the document (the settings sheet's working copy).
    static SizePageValues ValuesOf(const CLacewyn40Doc &doc, const CStitchParams &params);
    void LoadFromDocument(CLacewyn40Doc &doc);
    // Writes size and margins; false (the page showed why) when the margins leave no room.
    bool ApplyToDocument();
    StitchSizePage &Page() { return *page_; }

private:
    std::unique_ptr<StitchSizePage> page_;
    CLacewyn40Doc *doc_ = nullptr;
};

// Canvas over the program's page.
class CPage3 {
public:
    explicit CPage3(std::unique_ptr<CanvasPage> page) : page_(std::move(page)) {}
    CTmHelpDlg &Dialog() { return page_->Dialog(); }
    static CanvasPageValues ValuesOf(const CStitchParams &params);
    void LoadFromDocument(CLacewyn40Doc &doc);
    void ApplyToDocument();
    CanvasPage &Page() { return *page_; }

private:
    std::unique_ptr<CanvasPage> page_;
    CLacewyn40Doc *doc_ = nullptr;
};

// STITCHMETHOD is full cross while the wizard lives, whichever way it ends.
class FullCrossWhileOpen {
public:
    explicit FullCrossWhileOpen(CLacewyn40Doc &doc);
    ~FullCrossWhileOpen();
    FullCrossWhileOpen(const FullCrossWhileOpen &) = delete;
    FullCrossWhileOpen &operator=(const FullCrossWhileOpen &) = delete;

private:
    CLacewyn40Doc &doc_;
    int saved_;
};

class CMyWizard : public CTmHelpDlg {
    Q_OBJECT
public:
    CMyWizard(CLacewyn40Doc &doc, int mode, WizardHost &host, QWidget *parent);
    ~CMyWizard() override;

    void OnInitDialog() override;
    void OnNext();
    void OnPrev();
    void OnApply();
    void OnPreviewChanged();

    int Mode() const { return mode_; }
    int CurrentIndex() const { return current_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    CTmHelpDlg &CurrentPage() const { return *pages_[current_].dialog; }
    CAdjustImage *AdjustPage() const { return adjust_; }
    CFilterImage *FilterPage() const { return filter_; }
    CPage1 &FlossPage() const { return *page1_; }
    CPage2 &SizePage() const { return *page2_; }
    CPage3 &CanvasSettingsPage() const { return *page3_; }
    QComboBox &PreviewList() const { return *preview_; }
    CDlgButton &NextButton() const { return *next_; }
    CDlgButton &PrevButton() const { return *prev_; }
    QFrame &Frame() const { return *frame_; }

private:
    struct Page {
        CTmHelpDlg *dialog;
        std::function<void()> load; // when it becomes current; may be empty
        std::function<void()> apply;
        bool picturePage;
    };
    void BuildPages();
    void ShowCurrentPage();
    void ShowPreview();
    bool IsLast() const { return current_ == PageCount() - 1; }

    CLacewyn40Doc &doc_;
    int mode_;
    WizardHost &host_;
    FullCrossWhileOpen fullCross_;
    WAPtr initialPicture_;
    int current_ = 0;
    bool initialised_ = false;
    QFrame *frame_;
    QComboBox *preview_;
    CDlgButton *apply_;
    CDlgButton *next_;
    CDlgButton *close_;
    CDlgButton *prev_;
    CAdjustImage *adjust_ = nullptr;
    CFilterImage *filter_ = nullptr;
    CPage1 *page1_ = nullptr;
    std::unique_ptr<CPage2> page2_;
    std::unique_ptr<CPage3> page3_;
    std::vector<Page> pages_;
};

// The wizards run modally over the host's main window; the dialog's result is not used.
void RunPictureWizard(CLacewyn40Doc &doc, WizardHost &host);
void RunNewGridWizard(CLacewyn40Doc &doc, WizardHost &host);
// A picture arrived for the wizard: an open start dialog ends (with its Get Picture dialog) and
// runs the picture wizard as its follow-up; without one the picture wizard runs here.
void ContinueWizard(CLacewyn40Doc &doc, WizardHost &host);

} // namespace lacewyn
