#pragma once
// The dialogs that ask for the values of the picture adjustments. Controls carry their template
// ids (SetControlId); every number field is one spin box whose range refuses bad input as typed.
#include <array>

#include <QPointer>

#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/picture/tone_tables.h>

#include "lacewyn/picture/dialogs/correct_color.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

namespace lacewyn {

class CRotateDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    enum Direction { Right = 0, Left = 1 };
    explicit CRotateDlg(bool layerMode, QWidget *parent = nullptr);
    int Angle() const;
    Direction GetDirection() const { return direction_; }
    // The angle in the Right sense: Left turns by 360 − angle.
    int ClockwiseAngle() const;
    void accept() override;

private:
    QSpinBox *angle_;
    QRadioButton *right_;
    QRadioButton *left_;
    Direction direction_ = Right;
};

class CResizeDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    CResizeDlg(int width, int height, bool layerMode, QWidget *parent = nullptr);
    int NewWidth() const;
    int NewHeight() const;

private:
    void WidthEdited(int width);
    void HeightEdited(int height);

    int startWidth_;
    int startHeight_;
    bool updating_ = false;
    QSpinBox *width_;
    QSpinBox *height_;
    QCheckBox *keepAspect_;
};

class CReduceColDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    // The count is clamped to 2..256 before it is shown.
    explicit CReduceColDlg(int colours, QWidget *parent = nullptr);
    int Colours() const;

private:
    QSpinBox *colours_;
};

// The base of the two previewing dialogs: publishes its correction while it is open and clears
// the slot when it closes or is destroyed, whichever comes first.
class CPreviewDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    CPreviewDlg(int templateId, QWidget *preview, QWidget *parent);
    ~CPreviewDlg() override;
    void OnInitDialog() override;
    void done(int result) override;
    const ChannelTables &Tables() const { return correction_.Tables(); }
    const CCorrectColor &Correction() const { return correction_; }

protected:
    void ShowTables(const ChannelTables &tables);

private:
    void Unpublish();

    QPointer<QWidget> preview_;
    CCorrectColor correction_;
};

class CPosterizeDlg : public CPreviewDlg {
    Q_OBJECT
public:
    CPosterizeDlg(QWidget *preview, QWidget *parent = nullptr);
    int Levels(int channel) const; // 0 red, 1 green, 2 blue

private:
    void Rebuild();
    std::array<QSpinBox *, 3> levels_{};
};

class CSmTune : public CPreviewDlg {
    Q_OBJECT
public:
    CSmTune(const KvWA2000::ReadWA *picture, QWidget *preview, QWidget *parent = nullptr);
    int Method() const;

private:
    void ShowMethod();
    std::array<ChannelTable, SMARTTUNE_METHOD_COUNT> tables_;
    QComboBox *method_;
};

} // namespace lacewyn
