/*
 * Runs the floss picker shared by the docked bar and the floating palette: a colour grid, a symbol
 * button and an add button. SetSource only stores the pointers, so Initialize, UpdateSelection or
 * Refresh must follow to fill the grid. A click in the grid ends in OnColorSelected, which writes
 * the choice to currentFloss and tells the frame. The frame may answer with UpdateSelection, and
 * inHandler_ keeps that round trip from recursing.
 */
#include <lacewyn/palettes/colors_pal.h>
#include <lacewyn/palettes/palette_frame.h>
#include <lacewyn/palettes/palette_texts.h>

#include <lacewyn/colourui/one_symbol.h>
#include <lacewyn/colourui/sel_color.h>
#include <lacewyn/colourui/sel_color_dlg.h>
#include <lacewyn/colourui/symbols_dlg.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <QApplication>
#include <QLabel>

#include <algorithm>

namespace lacewyn {

namespace {

constexpr int IDS_FLOSS_DESCRIPTION = 115;

// Template rectangles in dialog units: grid, symbol button, add button, description.
struct PanelLayout {
    QSize size;
    QRect grid;
    QRect symbol;
    QRect add;
    QRect description;
};

// Both layouts keep a margin of 7 units: in the bar the grid ends at 7 + 81 = 88 and the add
// button at 49 + 39 = 88, leaving 7 of the width of 95. The description rectangle is empty because
// a panel without the describe flag makes no label.
constexpr PanelLayout kBarLayout{{95, 259}, {7, 7, 81, 225}, {7, 238, 18, 14}, {49, 238, 39, 14}, {}};
constexpr PanelLayout kPaletteLayout{
    {301, 71}, {7, 7, 287, 37}, {7, 50, 18, 14}, {255, 50, 39, 14}, {27, 50, 226, 14}};

QRect Place(const DialogUnits &units, const QRect &rect) {
    return units.Rect(rect.x(), rect.y(), rect.width(), rect.height());
}

// asprintf takes its arguments by position, so the string must hold %s, %d and %s for name, number
// and brand in that order.
QString Describe(const CFlossColor &floss) {
    return QString::asprintf(PaletteText(IDS_FLOSS_DESCRIPTION).toUtf8().constData(),
                             floss.name.toUtf8().constData(), floss.number,
                             floss.brandName.toUtf8().constData());
}

} // namespace

// The dialog edits its own copy of the parameters, so the caller's list is unchanged when this
// returns. Accepting is not enough: unless the copy's floss count has changed, the answer is
// nothing.
std::optional<CFlossColor> RunAddColorDialog(CLacewyn40Doc *doc, const CStitchParams &params) {
    CSelColorDlg dialog(doc, nullptr);
    dialog.params = params;
    dialog.brandOnly = true;
    if (dialog.exec() != QDialog::Accepted || dialog.params.FlossCount() == params.FlossCount())
        return std::nullopt;
    return dialog.resultFloss;
}

// The dialog gets a pointer to the caller's own array, not a copy; OnSymbol reads the new symbol
// back from there.
bool RunSymbolsDialog(FlossArray &flosses, int index, int symbol) {
    CSymbolsDlg dialog(nullptr);
    dialog.presentSymbol = symbol;
    dialog.flosses = &flosses;
    dialog.editedFloss = index;
    dialog.MarkUsedSymbols();
    return dialog.exec() == QDialog::Accepted;
}

ColorsPanel::ColorsPanel(Flags flags, PaletteFrame &frame, QWidget *parent)
    : QWidget(parent), flags_(flags), frame_(frame), grid_(new CSelColor(this)),
      symbol_(new COneSymbol(this)), add_(new CDlgButton(QStringLiteral("&Add..."), this)),
      addDialog_(RunAddColorDialog), symbolsDialog_(RunSymbolsDialog) {
    const DialogUnits units;
    const PanelLayout &layout = flags.describe ? kPaletteLayout : kBarLayout;
    setMinimumSize(units.Size(layout.size.width(), layout.size.height()));
    grid_->setGeometry(Place(units, layout.grid));
    grid_->setObjectName(QStringLiteral("1136"));
    grid_->setToolTip(PaletteText(431));
    symbol_->setGeometry(Place(units, layout.symbol));
    symbol_->setObjectName(QStringLiteral("1195"));
    symbol_->setToolTip(PaletteText(430));
    add_->setGeometry(Place(units, layout.add));
    add_->setObjectName(QStringLiteral("1204"));
    add_->setToolTip(PaletteText(429));
    // A push button inside a QDialog is auto-default, so Return in another control could otherwise
    // press Add.
    add_->setAutoDefault(false);
    if (flags.describe) {
        description_ = new QLabel(this);
        description_->setObjectName(QStringLiteral("1144"));
        description_->setGeometry(Place(units, layout.description));
    }
    connect(grid_, &CSelColor::colorClicked, this, &ColorsPanel::OnColorSelected);
    connect(symbol_, &QPushButton::clicked, this, &ColorsPanel::OnSymbol);
    connect(add_, &QPushButton::clicked, this, &ColorsPanel::OnAdd);
}

void ColorsPanel::SetSource(CStitchParams *params, CLacewyn40Doc *doc) {
    params_ = params;
    doc_ = doc;
}

void ColorsPanel::FillGrid(int select) {
    grid_->SetColors(params_ ? params_->FlossCount() : 0, params_ ? &params_->flosses : nullptr);
    grid_->SetCurSel(select);
    grid_->viewport()->update();
}

void ColorsPanel::Initialize() {
    if (!params_)
        return;
    FillGrid(params_->currentFloss);
    OnColorSelected();
}

void ColorsPanel::UpdateSelection() {
    FillGrid(params_ ? params_->currentFloss : -1);
    // The bar only shows the selection; the palette also makes it current, unless this call
    // comes from its own handler through the main frame.
    if (flags_.selectionRunsHandler && !inHandler_)
        OnColorSelected();
    else
        ShowFloss(ClampedSelection());
}

// Goes back to the first floss and stores index 0 as the current one. On an empty list the 0 is
// clamped to -1, so the symbol and description are cleared and the frame is not told.
void ColorsPanel::Refresh() {
    FillGrid(0);
    OnColorSelected();
}

// Answers -1 or a valid index. With 12 flosses a grid selection of 15 gives 11; with none, or
// without a source, selection 0 gives min(0, -1) = -1. An answer of 0 or more thus also proves
// that params_ is set, which ShowFloss and OnColorSelected rely on.
int ColorsPanel::ClampedSelection() const {
    const int count = params_ ? params_->FlossCount() : 0;
    const int selected = grid_->GetCurSel();
    return selected < 0 ? -1 : std::min(selected, count - 1);
}

void ColorsPanel::ShowFloss(int index) {
    if (index < 0) {
        symbol_->SetSymbol(-1);
        if (description_)
            description_->clear();
        return;
    }
    const CFlossColor &floss = FlossAt(params_->flosses, index);
    if (description_)
        description_->setText(Describe(floss));
    symbol_->SetSymbol(floss.symbol);
}

void ColorsPanel::OnColorSelected() {
    const int index = ClampedSelection();
    if (index != grid_->GetCurSel())
        grid_->SetCurSel(index);
    ShowFloss(index);
    if (index < 0)
        return;
    // The index is stored before the frame is told, because an UpdateSelection coming back from
    // the frame refills the grid from currentFloss.
    inHandler_ = true;
    params_->currentFloss = index;
    frame_.UpdateCurrentColor();
    inHandler_ = false;
}

void ColorsPanel::OnSymbol() {
    const int index = ClampedSelection();
    if (!params_ || index < 0 || symbol_->Symbol() < 0 || !symbolsDialog_)
        return;
    if (!symbolsDialog_(params_->flosses, index, symbol_->Symbol()))
        return;
    symbol_->SetSymbol(FlossAt(params_->flosses, index).symbol);
    if (doc_ && (doc_->m_nDisplayMode == DISPLAY_SYMBOLS || doc_->m_nDisplayMode == DISPLAY_BLOCKS_SYMBOLS))
        doc_->UpdateAllViews();
    frame_.UpdateCurrentColor();
}

void ColorsPanel::OnAdd() {
    if (!params_ || !addDialog_)
        return;
    // A cell byte addresses 256 flosses and the symbol table holds 256 symbols.
    if (params_->FlossCount() >= kMaxFlosses) {
        if (doc_)
            doc_->Ui().Beep();
        else
            QApplication::beep();
        return;
    }
    std::optional<CFlossColor> added = addDialog_(doc_, *params_);
    if (!added || std::ranges::find(params_->flosses, *added) != params_->flosses.end())
        return;
    // The symbol is picked before the floss joins the list, so the one it came with does not count
    // as used. If 12 flosses were listed, the new one gets index 12, and the bitmaps are built
    // from the longer list.
    added->symbol = LowestUnusedSymbol(params_->flosses);
    params_->flosses.push_back(*added);
    params_->currentFloss = params_->FlossCount() - 1;
    frame_.UpdateCurrentColor();
    params_->BuildStitchBitmaps();
    if (doc_)
        doc_->ScaleCellBitmaps();
    FillGrid(params_->currentFloss);
    OnColorSelected();
}

CColorsBar::CColorsBar(PaletteFrame &frame, QWidget *parent) : ColorsPanel({}, frame, parent) {}

void CColorsBar::UpdateSelection(CLacewyn40Doc *doc, CStitchParams *params) {
    SetSource(params, doc);
    UpdateSelection();
}

void CColorsBar::Refresh(CLacewyn40Doc *doc, CStitchParams *params) {
    SetSource(params, doc);
    Refresh();
}

CColorsPal::CColorsPal(CStitchParams *params, CLacewyn40Doc *doc, PaletteFrame &frame, bool *openFlag,
                       QWidget *parent)
    : FloatingPalette(openFlag, kTemplateId, parent), frame_(frame),
      panel_(new ColorsPanel({true, true}, frame, this)) {
    setWindowTitle(QStringLiteral("Floss color"));
    // The two -1 values are the default position: an x of -1 makes Place ask FirstStartPosition
    // until a position has been stored.
    SetProfile({QStringLiteral("COLORSPAL"), &AppOptions::palettesColors, QStringLiteral("COLORS"), -1, -1});
    panel_->SetSource(params, doc);
    setFixedSize(panel_->minimumSize());
}

QPoint CColorsPal::FirstStartPosition() const {
    return AtView(frame_.ActiveViewClientRect(), ViewCorner::BottomLeft);
}

void CColorsPal::OnInitDialog() {
    FloatingPalette::OnInitDialog();
    panel_->Initialize();
}

} // namespace lacewyn
