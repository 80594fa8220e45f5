#pragma once
// The nested dialogs this library owns, run for real: "Select color", "Custom thread", the
// colour dialog, "Brand name" and "Symbols". The program derives from it and adds the message
// boxes, status text, brand printing and the dialogs of the application layer.
#include <lacewyn/colourui/colour_ui_services.h>

namespace lacewyn {

class __attribute__((visibility("default"))) ColourUiDialogs : public ColourUiServices {
public:
    std::optional<CFlossColor> RunCustomThread(QWidget *parent, CLacewyn40Doc *doc,
                                               const FlossArray &existing) override;
    std::optional<CFlossColor> RunSelectBrandColor(QWidget *parent, CLacewyn40Doc *doc,
                                                   const CStitchParams *params) override;
    std::optional<QColor> RunColorDialog(QWidget *parent, const QColor &initial) override;
    std::optional<QString> RunBrandName(QWidget *parent, const QString &name) override;
    bool RunSymbols(QWidget *parent, FlossArray &flosses, int edited) override;
};

} // namespace lacewyn
