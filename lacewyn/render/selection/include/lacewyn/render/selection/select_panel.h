#pragma once
// The controls the selection dialog and the selector bar share, under their template ids: ten
// push-like buttons in a shape group and a mode group, "Square", "Size", and the X, Y and
// tolerance fields with up/down arrows. It keeps its own copies of the settings, stores them into
// the settings record as a whole or not at all, and shows the options the shape needs.
#include <lacewyn/render/selection/select_params.h>

#include <QObject>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace lacewyn {

class SelectorHost;

enum SelectControlId : int {
    kIdRectangle = 1002,
    kIdPolygon = 1005,
    kIdLasso = 1007,
    kIdSimilar = 1009,
    kIdMove = 1010,
    kIdEllipse = 1013,
    kIdNew = 1015,
    kIdAdd = 1017,
    kIdSubtract = 1020,
    kIdSquare = 1029,
    kIdSize = 1031,
    kIdEditX = 1033,
    kIdEditY = 1036,
    kIdEditTolerance = 1038,
    kIdRemove = 1043,
    kIdSpinX = 1068,
    kIdSpinY = 1070,
    kIdSpinTolerance = 1072,
    kIdLabelX = 1074,
    kIdLabelY = 1076,
    kIdLabelTolerance = 1078,
};
inline constexpr int kSelectHelpId = 131352;

// Bitmap ids of the ten buttons in template order (the shapes, new, add, subtract, remove).
using SelectBitmaps = std::array<int, 10>;
inline constexpr SelectBitmaps kSkinnedSelectBitmaps{317, 318, 316, 343, 345, 344, 314, 315, 313, 342};
inline constexpr SelectBitmaps kStandardSelectBitmaps{410, 413, 409, 404, 411, 406, 407, 408, 405, 412};

class SelectPanel : public QObject {
    Q_OBJECT
public:
    // Builds the controls on owner. normaliseXY: X and Y are read as real numbers and written
    // back as whole ones (the dialog); the bar reads them as they are. Horizontal lays the
    // controls out along a bar.
    SelectPanel(QWidget &owner, SelectorHost &host, bool normaliseXY,
                Qt::Orientation orientation = Qt::Vertical);

    void SetBitmaps(const SelectBitmaps &ids);
    // Notices are ignored until the panel listens.
    void SetListening(bool on) { listening_ = on; }
    bool Listening() const { return listening_; }
    void SetPictureFlag(bool on) { picture_ = on; }
    bool PictureFlag() const { return picture_; }

    CSelectParams &Copies() { return copies_; }
    // Reads every control into the copies and, when the tolerance is valid, writes them into the
    // settings; answers false (the settings unchanged) after the range message.
    bool Store();
    void WriteControls();
    // Shows the option controls the chosen shape needs.
    void ShowOptions();
    // No shape chosen, on the controls too.
    void ClearShape();

    QAbstractButton *Button(int id) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnGroupButton(int id, bool shape);
    void AddField(int editId, int spinId, int labelId, const QString &label, int maximum, int row);
    QLineEdit *Edit(int id) const;
    void Show(int id, bool shown);
    void Place(QWidget *control, int row, int column, int span = 1);

    QWidget &owner_;
    SelectorHost &host_;
    bool normaliseXY_;
    bool across_;
    bool listening_ = false;
    bool picture_ = false;
    CSelectParams copies_;
    QButtonGroup *shapes_;
    QButtonGroup *modes_;
    QCheckBox *square_;
    QCheckBox *size_;
};

} // namespace lacewyn
