#pragma once
// The "Symbols" dialog: assigns a chart symbol to one floss, offering to swap with the floss
// that already has it.
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/document/model/floss_color.h>

#include <array>

namespace lacewyn {

class CDlgButton;
class COneSymbol;
class CSymbols;

class __attribute__((visibility("default"))) CSymbolsDlg : public CTmHelpDlg {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 208;
    static constexpr int kSwapQuestionString = 118;
    static constexpr int kFlagCount = 250;

    explicit CSymbolsDlg(QWidget *parent = nullptr);
    ~CSymbolsDlg() override;

    // Marks the symbols of every floss but the edited one as used.
    void MarkUsedSymbols();
    void OnInitDialog() override;
    void OnSymbolClicked();
    void OnOK();

    // Set by the caller before the run.
    std::array<int, kFlagCount> usedFlags{};
    int presentSymbol = -1;
    FlossArray *flosses = nullptr; // written back on OK; not owned
    int editedFloss = -1;

    COneSymbol &Preview() const { return *preview_; }
    CSymbols &Grid() const { return *grid_; }

private:
    // The floss whose symbol is symbol, other than the edited one; -1 when none.
    int FlossWithSymbol(int symbol) const;

    COneSymbol *preview_;
    CSymbols *grid_;
    CDlgButton *ok_;
    CDlgButton *cancel_;
};

} // namespace lacewyn
