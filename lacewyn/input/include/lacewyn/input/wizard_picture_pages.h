#pragma once
// The picture wizard's first two pages, Adjust Image and Filter Image: each works on its own
// copy of the document's picture, shows the picture as loaded ("Before:") beside the picture as
// it is now ("After:"), keeps ten undo and redo levels and can go back to the picture it
// started from. The document gets the page's picture only when the wizard applies the page.
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/document/archive/work_area_stream.h>
#include <lacewyn/input/picture_history.h>
#include <lacewyn/picture/wa_create.h>

#include <QPoint>

#include <functional>
#include <map>

namespace lacewyn {

class CDisplayWA;
class CDlgButton;
class CLacewyn40Doc;
class CropBand;

// Control ids of the pages.
inline constexpr int kAfterViewId = 1141;
inline constexpr int kBeforeViewId = 1269;
inline constexpr int kPageUndoId = 1181;
inline constexpr int kPageRedoId = 1183;
inline constexpr int kPageResetId = 1187;
inline constexpr int kLeft90Id = 1165;
inline constexpr int kRight90Id = 1167;
inline constexpr int kByDegreeId = 1169;
inline constexpr int kFlipHorizontalId = 1171;
inline constexpr int kFlipVerticalId = 1174;
inline constexpr int kFlipBothId = 1177;
inline constexpr int kCropId = 1185;
inline constexpr int kSmartTuneId = 1189;
inline constexpr int kLighterId = 1191;
inline constexpr int kDarkerId = 1193;
inline constexpr int kMoreContrastId = 1195;
inline constexpr int kLessContrastId = 1197;
inline constexpr int kSharpenId = 1199;
inline constexpr int kSmoothId = 1206;
inline constexpr int kPosterizeId = 1201;
inline constexpr int kReduceColorsId = 1203;
inline constexpr int kHandDrawId = 1204;

inline constexpr int kAdjustImageTemplate = 188;
inline constexpr int kFilterImageTemplate = 354;

// A picture routine of a page: the new picture, or null when cancelled or failed. The page
// passes itself as the parent of the routine's dialog and the After view as its preview.
using PagePictureRoutine =
    std::function<OwnedWorkArea(const KvWA2000::WA *picture, QWidget &page, QWidget &preview)>;

class CWizardPicturePage : public CTmHelpDlg {
    Q_OBJECT
public:
    ~CWizardPicturePage() override;

    void OnInitDialog() override;
    // Takes a copy of the document's picture as the current one (and, the first time, as the
    // starting one); the histories stay.
    void LoadFromDocument(CLacewyn40Doc &doc);
    // The document's picture becomes a copy of the current one (none without one).
    void ApplyToDocument();

    // Runs the command of a control as its button does.
    void OnCommand(int id);
    void OnUndo();
    void OnRedo();
    void OnReset();
    // Tests and other callers put their own routine behind a control.
    void SetRoutine(int id, PagePictureRoutine routine) { routines_[id] = std::move(routine); }

    const WAPtr &CurrentPicture() const { return current_; }
    const WAPtr &StartingPicture() const { return start_; }
    CDisplayWA &AfterView() const { return *after_; }
    CDisplayWA &BeforeView() const { return *before_; }
    const PictureHistory &History() const { return history_; }
    QWidget &Control(int id) const;

    // Enter and Esc inside a page never end it.
    void done(int) override {}

protected:
    CWizardPicturePage(int templateId, const QString &caption, QWidget *parent);
    CDlgButton *AddCommand(int id, const QString &text);
    // Runs before each command; a page ends its own modes there.
    virtual void BeforeCommand(int) {}
    // Takes a routine's result as the new current picture; false (nothing changed) for none.
    bool TakeResult(OwnedWorkArea result);
    void ShowCurrent();
    void UpdateHistoryButtons();

    QWidget *buttons_ = nullptr;

private:
    CLacewyn40Doc *doc_ = nullptr;
    WAPtr current_;
    WAPtr start_;
    WAPtr beforeCopy_;
    PictureHistory history_;
    std::map<int, PagePictureRoutine> routines_;
    std::map<int, CDlgButton *> commands_;
    CDisplayWA *after_;
    CDisplayWA *before_;
};

class CAdjustImage : public CWizardPicturePage {
    Q_OBJECT
public:
    explicit CAdjustImage(QWidget *parent = nullptr);
    ~CAdjustImage() override;

    bool CropMode() const { return cropMode_; }
    void SetCropMode(bool on);
    // The crop drag in page coordinates, as the mouse gives it.
    void CropPress(QPoint point);
    void CropMove(QPoint point);
    void CropRelease(QPoint point);
    // The picture's rectangle inside the After view, in page coordinates.
    QRect AfterImageRect() const;

protected:
    void BeforeCommand(int id) override;

private:
    bool cropMode_ = false;
    bool dragging_ = false;
    QPoint dragStart_;
    CropBand *band_;
};

class CFilterImage : public CWizardPicturePage {
    Q_OBJECT
public:
    explicit CFilterImage(QWidget *parent = nullptr);
};

} // namespace lacewyn
