/*
 * Edits a text layer of the document with a live preview: the chart itself changes while the
 * dialog is open. The caller sets doc and, for existing text, layer before OnInitDialog, which
 * loads the controls and only then lets their handlers act. A handler stores the user's change in
 * the fields and calls Preview, which creates the layer if needed, builds its stitches and redraws
 * the chart. OK keeps what the preview built; Cancel removes a new layer or puts back the copy of
 * an edited one.
 */
#include <lacewyn/dialogs/add_text_dlg.h>

#include <lacewyn/colourui/sel_color_dlg.h>
#include <lacewyn/dialogkit/colour_controls.h>
#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/dialogs/dialog_data.h>
#include <lacewyn/dialogs/dialog_layout.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/picture/dialogs/adjust_dialogs.h>

#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace lacewyn {
namespace {

constexpr int kMaxStartIndex = 255;
// Counts constructed dialogs, shown or not: the constructor raises it, the destructor lowers it
// and IsOpen reads it.
int g_openDialogs = 0;

std::optional<QFont> AskFont(const QFont &initial, QWidget *parent) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
    return ok ? std::optional<QFont>(chosen) : std::nullopt;
}

std::optional<int> AskAngle(int, QWidget *parent) {
    CRotateDlg dlg(true, parent);
    return dlg.exec() == QDialog::Accepted ? std::optional<int>(dlg.ClockwiseAngle()) : std::nullopt;
}

// The choice comes back through the document's currentFloss, which is read after the dialog ends
// with OK.
std::optional<int> AskFloss(CLacewyn40Doc &doc, QWidget *parent) {
    CSelColorDlg dlg(&doc, parent);
    return dlg.exec() == QDialog::Accepted ? std::optional<int>(doc.m_params.currentFloss) : std::nullopt;
}

// A new range can clamp the value and rewrite the text. OnStartIndex listens to the inner edit,
// not the spin, so both are blocked; otherwise Preview, which calls this, could be entered again
// from its own call. A maximum of -1, from an empty floss list, becomes 0.
void SetRangeQuietly(QSpinBox &spin, int maximum) {
    const QSignalBlocker blockSpin(spin);
    const QSignalBlocker blockEdit(SpinEdit(spin));
    spin.setRange(0, std::max(0, maximum));
}

} // namespace

bool CAddTextDlg::IsOpen() {
    return g_openDialogs > 0;
}

CAddTextDlg::CAddTextDlg(QWidget *parent)
    : CTmHelpDlg(kAddTextDlgTemplate, parent), pickFont_(AskFont), pickAngle_(AskAngle),
      pickFloss_(AskFloss) {
    ++g_openDialogs;
    setWindowTitle(QStringLiteral("Add text"));
    BuildControls();
}

CAddTextDlg::~CAddTextDlg() {
    --g_openDialogs;
}

void CAddTextDlg::BuildControls() {
    edit_ = new QPlainTextEdit(this);
    selectFont_ = new CDlgButton(QStringLiteral("Select &Font"), this);
    rotate_ = new CDlgButton(QStringLiteral("Rotate..."), this);
    colorButton_ = new CColorButton(this);
    stitch_ = new CDlgCheckBtn(QStringLiteral("Use &Stitch"), this);
    backStitch_ = new CDlgCheckBtn(QStringLiteral("Use &Backstitch"), this);
    threeQuarter_ = new CDlgCheckBtn(QStringLiteral("Use &3/4 Stitch"), this);
    effects_ = new QComboBox(this);
    effects_->addItems({QStringLiteral("None"), QStringLiteral("Random"), QStringLiteral("Random Vertical"),
                        QStringLiteral("Random Horizontal"), QStringLiteral("Sorted Vertical"),
                        QStringLiteral("Sorted Horizontal"), QStringLiteral("All")});
    startIndex_ = new QSpinBox(this);
    std::tie(ok_, cancel_) = MakeOkCancel(*this);

    auto *effectLabel = new QLabel(QStringLiteral("Text &effect:"), this);
    effectLabel->setBuddy(effects_);
    auto *startLabel = new QLabel(QStringLiteral("&Start index:"), this);
    startLabel->setBuddy(startIndex_);
    auto *options = new QGridLayout;
    options->addWidget(colorButton_, 0, 0);
    options->addWidget(selectFont_, 0, 1);
    options->addWidget(rotate_, 0, 2);
    options->addWidget(stitch_, 1, 0);
    options->addWidget(backStitch_, 1, 1);
    options->addWidget(threeQuarter_, 1, 2);
    options->addWidget(effectLabel, 2, 0);
    options->addWidget(effects_, 2, 1, 1, 2);
    options->addWidget(startLabel, 3, 0);
    options->addWidget(startIndex_, 3, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(edit_, 1);
    left->addLayout(options);
    PlaceBesideButtons(*this, left, {ok_, cancel_});
    setMinimumSize(DialogUnits().Size(220, 127));

    connect(edit_, &QPlainTextEdit::textChanged, this, [this] {
        if (initialised_)
            OnTextChanged();
    });
    connect(stitch_, &QAbstractButton::clicked, this,
            [this] { OnStitchKindClicked(*stitch_, *backStitch_); });
    connect(backStitch_, &QAbstractButton::clicked, this,
            [this] { OnStitchKindClicked(*backStitch_, *stitch_); });
    connect(threeQuarter_, &QAbstractButton::clicked, this, [this] {
        Exchange();
        Preview();
    });
    connect(effects_, &QComboBox::activated, this, &CAddTextDlg::OnEffect);
    // Follows each keystroke in the inner edit, so the handler also sees half-typed and
    // out-of-range text.
    connect(&SpinEdit(*startIndex_), &QLineEdit::textChanged, this, [this] {
        if (initialised_)
            OnStartIndex();
    });
    connect(selectFont_, &QPushButton::clicked, this, &CAddTextDlg::OnSelectFont);
    connect(rotate_, &QPushButton::clicked, this, &CAddTextDlg::OnRotate);
    connect(colorButton_, &CColorButton::pressedColor, this, &CAddTextDlg::OnColor);
}

void CAddTextDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    if (initialised_ || !doc)
        return;
    const int flossCount = doc->m_params.FlossCount();
    if (layer) {
        // The copy is taken before flossCount and startIndex are written below, so Cancel gives
        // back the layer exactly as it was.
        backup_ = std::make_unique<CLayer>(*layer);
        effect_ = layer->textColorMode;
        layer->flossCount = flossCount;
        // With 20 flosses a stored index of 25 becomes 19; with none, the upper bound of -1 is
        // lifted to 0.
        startIndexValue_ = std::max(0, std::min(layer->startIndex, flossCount - 1));
        // Whole degrees, cut toward zero: 45.9 opens at 45.
        angle_ = static_cast<int>(layer->angle);
    }
    // Without a layer the wide limit holds until Preview creates one and narrows the range to the
    // floss count.
    SetRangeQuietly(*startIndex_, layer ? flossCount - 1 : kMaxStartIndex);
    WriteSpinQuietly(*startIndex_, startIndexValue_);
    {
        const QSignalBlocker blockEffects(effects_);
        effects_->setCurrentIndex(effect_);
    }
    stitch_->SetCheck(useStitch);
    backStitch_->SetCheck(useBackStitch);
    threeQuarter_->SetCheck(useThreeQuarter);
    edit_->setFont(font);
    {
        const QSignalBlocker blockEdit(edit_);
        edit_->setPlainText(text);
    }
    edit_->setFocus();
    // Without flosses there is no colour 0 to stitch in, so nothing is previewed.
    color_ = newText || !layer ? doc->m_params.currentFloss : layer->textFloss;
    if (color_ < 0 || color_ >= flossCount)
        color_ = flossCount > 0 ? 0 : -1;
    ShowColor();
    // Set after the controls are filled, so filling them starts no preview, and before the call
    // below, because Preview does nothing while it is false.
    initialised_ = true;
    // Existing text is not rebuilt on opening; its layer keeps its stitches until the first
    // change.
    if (newText)
        Preview();
    UpdateOk();
}

void CAddTextDlg::ShowColor() {
    colorButton_->color = color_ >= 0 ? FlossAt(doc->m_params.flosses, color_).Color() : 0;
    colorButton_->update();
}

void CAddTextDlg::UpdateOk() {
    // A color_ of -1 means there is no floss to stitch in, which blocks OK just as empty text
    // does.
    ok_->setEnabled(!text.isEmpty() && color_ >= 0);
}

// Copies the text and the three stitch choices. The font, angle, effect, colour and start index
// are stored by their own handlers.
void CAddTextDlg::Exchange() {
    text = edit_->toPlainText();
    useStitch = stitch_->GetCheck();
    useBackStitch = backStitch_->GetCheck();
    useThreeQuarter = threeQuarter_->GetCheck();
}

void CAddTextDlg::OnTextChanged() {
    Exchange();
    UpdateOk();
    Preview();
}

void CAddTextDlg::OnStitchKindClicked(CDlgCheckBtn &clicked, CDlgCheckBtn &other) {
    // Stitch and backstitch are never both off: clearing the last one turns the other on. The
    // three-quarter box is not part of this pair.
    if (!clicked.GetCheck() && !other.GetCheck())
        other.SetCheck(1);
    Exchange();
    Preview();
}

void CAddTextDlg::OnEffect(int index) {
    // Kept even without a layer, so that Preview can give it to the layer it creates.
    effect_ = index;
    if (layer) {
        layer->textColorMode = index;
        Preview();
    }
}

void CAddTextDlg::OnStartIndex() {
    const std::optional<int> typed = ParseWholeNumber(startIndex_->text());
    // An empty or half-typed field keeps the last good value; the message about it waits for OK.
    if (!typed)
        return;
    startIndexValue_ = std::max(0, *typed);
    if (!layer)
        return;
    // The layer gets a valid index even when the typed one is too high: with 12 flosses, 40 gives
    // 11, while the field still shows 40 for accept to refuse.
    layer->startIndex = std::max(0, std::min(startIndexValue_, layer->flossCount - 1));
    Preview();
}

void CAddTextDlg::OnSelectFont() {
    if (const std::optional<QFont> chosen = pickFont_(font, this)) {
        font = *chosen;
        edit_->setFont(font);
        Preview();
    }
}

void CAddTextDlg::OnRotate() {
    if (const std::optional<int> chosen = pickAngle_(angle_, this)) {
        angle_ = *chosen;
        Preview();
    }
}

void CAddTextDlg::OnColor() {
    if (!doc)
        return;
    const std::optional<int> chosen = pickFloss_(*doc, this);
    // The index is checked against the floss count as it stands after the picker has closed.
    if (chosen && *chosen >= 0 && *chosen < doc->m_params.FlossCount()) {
        color_ = *chosen;
        doc->m_params.currentFloss = color_;
        ShowColor();
        UpdateOk();
        Preview();
    }
}

void CAddTextDlg::Rebuild(const QRect &cells) {
    doc->RebuildStitchImage();
    if (repaint_)
        repaint_(cells);
    else
        doc->UpdateAllViews();
}

// Takes the layer out of the document, which owns and so destroys it, and clears the dialog's
// pointer. Callers rebuild the stitch image afterwards.
void CAddTextDlg::RemoveLayer() {
    auto &layers = doc->m_layers;
    const auto found =
        std::ranges::find_if(layers, [this](const auto &entry) { return entry.get() == layer; });
    // Must follow the search, whose comparison reads this member.
    layer = nullptr;
    if (found == layers.end())
        return;
    const bool wasCurrent = (*found)->current != 0;
    // The document's edited-layer pointer is cleared before the erase, or it would be left
    // pointing at a destroyed layer.
    if (doc->m_pEditedLayer == found->get()) {
        doc->m_pEditedLayer = nullptr;
        doc->m_nEditedLayer = -1;
    }
    // Taken before the erase, which invalidates the iterator. If the current layer was at index 2,
    // the one at index 1 becomes current; removing index 0 marks no other layer.
    const auto index = found - layers.begin();
    layers.erase(found);
    if (wasCurrent && index > 0)
        layers[static_cast<size_t>(index - 1)]->current = 1;
}

void CAddTextDlg::Preview() {
    if (!initialised_ || !doc || color_ < 0)
        return;
    if (text.isEmpty()) {
        // Clearing new text removes its layer, and typing again creates another. An existing layer
        // keeps its last stitches, and UpdateOk has disabled OK.
        if (newText && layer) {
            RemoveLayer();
            Rebuild(QRect());
        }
        return;
    }
    QRect old;
    // The old area is remembered for the repaint only if the layer had stitches; an emptied layer
    // and a new one leave it null.
    if (layer && !emptied_) {
        old = layer->GetRect();
    } else if (!layer) {
        auto fresh = std::make_unique<CLayer>();
        fresh->position = startCell;
        fresh->flossCount = doc->m_params.FlossCount();
        fresh->startIndex = std::max(0, std::min(startIndexValue_, fresh->flossCount - 1));
        fresh->SetFlossArray(&doc->m_params.flosses);
        // The raw pointer is taken before the move hands ownership to the document; from then on
        // the dialog merely refers to the layer.
        layer = fresh.get();
        doc->m_layers.push_back(std::move(fresh));
    }
    SetRangeQuietly(*startIndex_, layer->flossCount - 1);
    // The angle and the effect shape the text, so they are set before it is built.
    layer->angle = angle_;
    layer->textColorMode = effect_;
    layer->SetText(doc->m_params, text, font, color_, useStitch, useThreeQuarter, doc->m_params.drawStitch,
                   useBackStitch);
    // SetText may yield no stitches even for text that is not empty. When there are some, the old
    // and new areas are joined: text shrinking from columns 0-9 to 0-5 still repaints 6-9, where
    // stitches vanished.
    if (layer->first) {
        emptied_ = false;
        Rebuild(layer->GetRect().united(old));
    } else if (newText) {
        RemoveLayer();
        Rebuild(QRect());
    } else {
        // The edited layer stays where it is, with nothing to compose, until OK or Cancel.
        emptied_ = true;
        Rebuild(QRect());
    }
    // SetText has drawn the layer's thumbnail already; only the palette shows it.
    doc->Ui().RefreshLayersPalette();
}

void CAddTextDlg::accept() {
    // A refused start index shows its message and leaves the dialog open with the layer unchanged.
    if (!ok_->isEnabled() || !ExchangeInt(*startIndex_))
        return;
    Exchange();
    // An existing layer whose text gave no stitches was kept so that Cancel could restore it; OK
    // settles the matter and removes it.
    if (emptied_ && layer) {
        RemoveLayer();
        Rebuild(QRect());
    }
    CTmHelpDlg::accept();
}

void CAddTextDlg::reject() {
    if (doc && layer) {
        if (newText) {
            RemoveLayer();
        } else if (backup_) {
            *layer = *backup_;
            // Set again after the copy, so the restored layer uses the document's own floss array.
            layer->SetFlossArray(&doc->m_params.flosses);
        }
        Rebuild(QRect());
    }
    CTmHelpDlg::reject();
}

} // namespace lacewyn
