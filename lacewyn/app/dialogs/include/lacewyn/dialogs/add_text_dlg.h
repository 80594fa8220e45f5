#pragma once
// The "Add text" dialog: a typed text becomes the stitches of a text layer, previewed on the
// chart after every change. OK keeps the layer; Cancel takes a new text's layer away or gives an
// edited layer back as it was.
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/help_dialog.h>

#include <QFont>
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QPlainTextEdit;
class QSpinBox;

namespace lacewyn {

class CColorButton;
class CLacewyn40Doc;
class CLayer;

inline constexpr int kAddTextDlgTemplate = 236;
inline constexpr int kTextEffectCount = 7;

class [[gnu::visibility("default")]] CAddTextDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    using FontPicker = std::function<std::optional<QFont>(const QFont &initial, QWidget *parent)>;
    // The chosen clockwise angle in degrees, or nothing when cancelled.
    using RotatePicker = std::function<std::optional<int>(int angle, QWidget *parent)>;
    // The chosen floss index, or nothing when cancelled.
    using FlossPicker = std::function<std::optional<int>(CLacewyn40Doc & doc, QWidget * parent)>;
    // Repaints chart cells on the view; a null rectangle repaints the whole view.
    using Repaint = std::function<void(const QRect &cells)>;

    // The caller fills the members below before showing the dialog. For a new text the layer
    // is null; for editing it is the document's layer, its text in text and newText 0.
    explicit CAddTextDlg(QWidget *parent = nullptr);
    ~CAddTextDlg() override;

    // While one is open the text tool opens no second.
    static bool IsOpen();

    QString text;
    int useBackStitch = 0;   // "TEXT"/"BACKSTITCH"
    int useThreeQuarter = 0; // "TEXT"/"SMOOTH"
    int useStitch = 0;       // "TEXT"/"FILLED"
    QFont font;
    CLacewyn40Doc *doc = nullptr;
    QPoint startCell{0, 0};
    int newText = 1;
    CLayer *layer = nullptr;

    void SetFontPicker(FontPicker picker) {
        pickFont_ = std::move(picker);
    }
    void SetRotatePicker(RotatePicker picker) {
        pickAngle_ = std::move(picker);
    }
    void SetFlossPicker(FlossPicker picker) {
        pickFloss_ = std::move(picker);
    }
    void SetRepaint(Repaint repaint) {
        repaint_ = std::move(repaint);
    }

    void OnInitDialog() override;
    void accept() override;
    void reject() override;

    void OnSelectFont();
    void OnRotate();
    void OnColor();

    int Angle() const {
        return angle_;
    }
    int ColorIndex() const {
        return color_;
    }
    int Effect() const {
        return effect_;
    }

    QPlainTextEdit &TextEdit() {
        return *edit_;
    }
    QSpinBox &StartIndex() {
        return *startIndex_;
    }
    QComboBox &EffectList() {
        return *effects_;
    }
    CDlgCheckBtn &StitchCheck() {
        return *stitch_;
    }
    CDlgCheckBtn &BackStitchCheck() {
        return *backStitch_;
    }
    CDlgCheckBtn &ThreeQuarterCheck() {
        return *threeQuarter_;
    }
    CDlgButton &OkButton() {
        return *ok_;
    }

private:
    void BuildControls();
    void OnTextChanged();
    void OnStitchKindClicked(CDlgCheckBtn & clicked, CDlgCheckBtn & other);
    void OnEffect(int index);
    void OnStartIndex();
    void Exchange();
    void Preview();
    void UpdateOk();
    void ShowColor();
    // Takes the preview layer out of the document by identity and frees it.
    void RemoveLayer();
    void Rebuild(const QRect &cells);

    int startIndexValue_ = 0;
    int effect_ = 0;
    int color_ = -1;
    int angle_ = 0;
    bool initialised_ = false;
    // The edited layer's text rendered to nothing: it waits, uncomposed, for OK or Cancel.
    bool emptied_ = false;
    std::unique_ptr<CLayer> backup_;
    FontPicker pickFont_;
    RotatePicker pickAngle_;
    FlossPicker pickFloss_;
    Repaint repaint_;
    QPlainTextEdit *edit_;
    QComboBox *effects_;
    QSpinBox *startIndex_;
    CColorButton *colorButton_;
    CDlgButton *rotate_;
    CDlgButton *selectFont_;
    CDlgCheckBtn *stitch_;
    CDlgCheckBtn *backStitch_;
    CDlgCheckBtn *threeQuarter_;
    CDlgButton *ok_;
    CDlgButton *cancel_;
};

} // namespace lacewyn
