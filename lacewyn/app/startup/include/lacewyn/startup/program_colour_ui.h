#pragma once
// The program's colour-dialog services: its message box and status bar, the beep, the brand
// list printed through the print commands, and the floss properties and named-file chooser
// dialogs of this layer beside the colour library's own nested dialogs.
#include <lacewyn/colourui/colour_ui_dialogs.h>

#include <functional>

namespace lacewyn {

class ProgramColourUi : public ColourUiDialogs {
public:
    // Prints a brand file's colour list; the program has one document, whose print commands
    // print it whichever copy of the document asked.
    using BrandPrinter = std::function<void(const QString &brandPath)>;

    explicit ProgramColourUi(BrandPrinter printBrand) : printBrand_(std::move(printBrand)) {}

    int MessageBoxId(QWidget *parent, int stringId, unsigned style) override;
    int MessageBoxText(QWidget *parent, const QString &text, unsigned style) override;
    void Beep() override;
    void SetStatusText(const QString &text) override;
    void PrintBrand(CLacewyn40Doc &doc, const QString &brandPath) override;
    std::optional<CFlossColor> RunFlossProperties(QWidget *parent, const CFlossColor &floss,
                                                  const FlossArray &brandFlosses) override;
    std::optional<QString> RunNamedFileChooser(QWidget *parent, int titleId, const QString &subFolder,
                                               const QString &extension, int mode,
                                               const QString &currentPath) override;

private:
    BrandPrinter printBrand_;
};

} // namespace lacewyn
