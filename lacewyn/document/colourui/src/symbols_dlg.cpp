/*
 * Lets the user pick a symbol for one floss of a list that belongs to the caller. The list, the
 * edited index, the present symbol and the used flags have to be set before OnInitDialog, which
 * hands them to the grid and the preview. Clicks change only the preview; OnOK writes into the
 * caller's list, and if another floss holds the symbol it swaps the two after a question.
 */
#include <lacewyn/colourui/symbols_dlg.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/colourui/colour_rules.h>
#include <lacewyn/colourui/colour_ui_services.h>
#include <lacewyn/colourui/one_symbol.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/dialog_units.h>

namespace lacewyn {
namespace {

constexpr int kPreviewId = 1197;
constexpr int kGridId = 1178;

} // namespace

CSymbolsDlg::CSymbolsDlg(QWidget *parent)
    : CTmHelpDlg(kTemplateId, parent), preview_(new COneSymbol(this)), grid_(new CSymbols(this)),
      ok_(new CDlgButton(QStringLiteral("OK"), this)),
      cancel_(new CDlgButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(QStringLiteral("Symbols"));
    preview_->setObjectName(QString::number(kPreviewId));
    grid_->setObjectName(QString::number(kGridId));
    // The object names are control ids, with 1 for OK and 2 for Cancel as in Windows dialogs.
    ok_->setObjectName(QStringLiteral("1"));
    cancel_->setObjectName(QStringLiteral("2"));
    const DialogUnits units;
    grid_->setGeometry(units.Rect(7, 7, 216, 118));
    preview_->setGeometry(units.Rect(230, 7, 34, 27));
    ok_->setGeometry(units.Rect(230, 93, 50, 14));
    cancel_->setGeometry(units.Rect(230, 111, 50, 14));
    // The right and bottom margins are 7 units like the others: 230 + 50 + 7 = 287 and 111 + 14 +
    // 7 = 132.
    setFixedSize(units.Size(287, 132));
    ok_->setDefault(true);
    connect(grid_, &CSymbols::symbolClicked, this, &CSymbolsDlg::OnSymbolClicked);
    connect(ok_, &QAbstractButton::clicked, this, &CSymbolsDlg::OnOK);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
}

CSymbolsDlg::~CSymbolsDlg() = default;

void CSymbolsDlg::MarkUsedSymbols() {
    usedFlags.fill(0);
    if (flosses == nullptr)
        return;
    for (size_t i = 0; i < flosses->size(); ++i) {
        const int symbol = (*flosses)[i].symbol;
        // The edited floss is left out, so its own symbol does not count as used; symbols outside
        // the flag array are skipped.
        if (static_cast<int>(i) != editedFloss && symbol >= 0 && symbol < kFlagCount)
            usedFlags[static_cast<size_t>(symbol)] = 1;
    }
}

void CSymbolsDlg::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    grid_->SetUsedFlags(usedFlags);
    grid_->SetSelected(presentSymbol);
    grid_->SetCurrent(presentSymbol);
    preview_->SetSymbol(presentSymbol);
}

void CSymbolsDlg::OnSymbolClicked() {
    preview_->SetSymbol(grid_->Selected());
    update();
}

// Returns the first floss other than the edited one that has the symbol, or -1 if there is none or
// no list is set.
int CSymbolsDlg::FlossWithSymbol(int symbol) const {
    if (flosses == nullptr)
        return -1;
    for (size_t i = 0; i < flosses->size(); ++i)
        if (static_cast<int>(i) != editedFloss && (*flosses)[i].symbol == symbol)
            return static_cast<int>(i);
    return -1;
}

void CSymbolsDlg::OnOK() {
    const int symbol = grid_->Selected();
    const bool editable =
        flosses != nullptr && editedFloss >= 0 && editedFloss < static_cast<int>(flosses->size());
    // With the symbol unchanged, none selected or no valid floss to edit, the dialog closes as
    // accepted and writes nothing.
    if (symbol == presentSymbol || symbol < 0 || !editable) {
        accept();
        return;
    }
    CFlossColor &edited = (*flosses)[static_cast<size_t>(editedFloss)];
    // A symbol marked used that no floss holds is a stale mark: the symbol is free.
    const int other = FlossWithSymbol(symbol);
    if (other < 0) {
        edited.symbol = symbol;
        accept();
        return;
    }
    CFlossColor &holder = (*flosses)[static_cast<size_t>(other)];
    const QString question = FlossDescription(App().LoadString(kSwapQuestionString), holder);
    if (ColourUi().MessageBoxText(this, question, MB_YESNO) != IDYES)
        return; // the dialog stays open with the symbol selected
    // The holder takes the old symbol before it is overwritten: if the edited floss has 4 and the
    // holder 7, picking 7 leaves the holder with 4 and the edited floss with 7.
    holder.symbol = edited.symbol;
    edited.symbol = symbol;
    accept();
}

} // namespace lacewyn
