#pragma once
// The pattern's flosses as a grid of swatches: pick the current floss, change a floss's chart
// symbol, add a floss of the pattern's brand. One panel serves the colours bar of the standard
// look (docked, id 424) and the "Floss color" palette of the graphical look.
#include <lacewyn/colourui/colour_dialog_rules.h>
#include <lacewyn/document/model/floss_color.h>
#include <lacewyn/palettes/floating_palette.h>

#include <functional>
#include <optional>

class QLabel;

namespace lacewyn {

class CDlgButton;
class CLacewyn40Doc;
class COneSymbol;
class CSelColor;
class CStitchParams;
class PaletteFrame;

class __attribute__((visibility("default"))) ColorsPanel : public QWidget {
    Q_OBJECT
public:
    // How the two hosts differ.
    struct Flags {
        bool describe = false;             // shows the floss description (text 1144)
        bool selectionRunsHandler = false; // UpdateSelection runs the selection handler
    };
    // The floss chosen in the "Select color" dialog after OK when it added one, else nothing.
    using AddDialog =
        std::function<std::optional<CFlossColor>(CLacewyn40Doc *doc, const CStitchParams &params)>;
    // The "Symbols" dialog for floss index of flosses; true on OK (it changed the array itself).
    using SymbolsDialog = std::function<bool(FlossArray &flosses, int index, int symbol)>;

    ColorsPanel(Flags flags, PaletteFrame &frame, QWidget *parent);

    void SetSource(CStitchParams *params, CLacewyn40Doc *doc);
    CStitchParams *Params() const { return params_; }

    // The bar's first fill: the grid selects CURCOLOR and the handler runs.
    void Initialize();
    // Refills the grid and selects CURCOLOR without erasing.
    void UpdateSelection();
    // Refills the grid from floss 0, which becomes current.
    void Refresh();

    void OnColorSelected();
    void OnAdd();
    void OnSymbol();

    // The program's "Select color" and "Symbols" dialogs unless replaced (tests script them).
    void SetAddDialog(AddDialog dialog) { addDialog_ = std::move(dialog); }
    void SetSymbolsDialog(SymbolsDialog dialog) { symbolsDialog_ = std::move(dialog); }

    CSelColor &Grid() const { return *grid_; }
    COneSymbol &SymbolButton() const { return *symbol_; }
    CDlgButton &AddButton() const { return *add_; }
    // Null in the bar.
    QLabel *Description() const { return description_; }

private:
    void FillGrid(int select);
    // Shows floss index's description and symbol; nothing selected for -1.
    void ShowFloss(int index);
    int ClampedSelection() const;

    Flags flags_;
    PaletteFrame &frame_;
    CStitchParams *params_ = nullptr;
    CLacewyn40Doc *doc_ = nullptr;
    CSelColor *grid_;
    COneSymbol *symbol_;
    CDlgButton *add_;
    QLabel *description_ = nullptr;
    AddDialog addDialog_;
    SymbolsDialog symbolsDialog_;
    bool inHandler_ = false;
};

// The colours bar of the standard look: the content of the main frame's dock 424.
class __attribute__((visibility("default"))) CColorsBar : public ColorsPanel {
    Q_OBJECT
public:
    explicit CColorsBar(PaletteFrame &frame, QWidget *parent = nullptr);

    using ColorsPanel::Refresh;
    using ColorsPanel::UpdateSelection;
    void UpdateSelection(CLacewyn40Doc *doc, CStitchParams *params);
    void Refresh(CLacewyn40Doc *doc, CStitchParams *params);
};

// The "Floss color" palette of the graphical look.
class __attribute__((visibility("default"))) CColorsPal : public FloatingPalette {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 198;

    CColorsPal(CStitchParams *params, CLacewyn40Doc *doc, PaletteFrame &frame, bool *openFlag,
               QWidget *parent);

    void OnInitDialog() override;
    void UpdateSelection() { panel_->UpdateSelection(); }
    void Refresh() { panel_->Refresh(); }
    ColorsPanel &Panel() const { return *panel_; }

protected:
    // Below the other palettes: against the view's bottom-left corner.
    QPoint FirstStartPosition() const override;

private:
    PaletteFrame &frame_;
    ColorsPanel *panel_;
};

// The program's dialogs behind the panel's hooks: "Select color" in brand mode on a copy of the
// parameters, and "Symbols" for one floss with the other flosses' symbols marked used.
std::optional<CFlossColor> RunAddColorDialog(CLacewyn40Doc *doc, const CStitchParams &params);
bool RunSymbolsDialog(FlossArray &flosses, int index, int symbol);

} // namespace lacewyn
