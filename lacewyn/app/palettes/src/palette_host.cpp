#include <lacewyn/palettes/palette_host.h>

namespace lacewyn {

FloatingPalette::FloatingPalette(bool *openFlag, int templateId, QWidget *parent)
    : QDialog(parent, Qt::Tool), openFlag_(openFlag), templateId_(templateId) {
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
}

FloatingPalette::~FloatingPalette() {
    *openFlag_ = false;
}

void FloatingPalette::showEvent(QShowEvent *event) {
    *openFlag_ = true;
    QDialog::showEvent(event);
}

void FloatingPalette::hideEvent(QHideEvent *event) {
    *openFlag_ = false;
    QDialog::hideEvent(event);
}

int PaletteHost::TemplateOf(Palette palette) {
    switch (palette) {
    case Palette::Colors:
        return 198;
    case Palette::StitchTypes:
        return 405;
    case Palette::Tools:
        return 409;
    case Palette::Layers:
        return 410;
    case Palette::Navigator:
        return 406;
    }
    return 0;
}

PaletteHost::~PaletteHost() {
    for (auto &window : windows_)
        delete window.data();
}

void PaletteHost::SetBuilder(Palette palette, Builder builder) {
    builders_[Index(palette)] = std::move(builder);
}

void PaletteHost::Show(Palette palette, CLacewyn40Doc &doc) {
    if (IsOpen(palette))
        return;
    // A window closed earlier may still wait for its deletion; it is replaced.
    delete windows_[Index(palette)].data();
    auto *window = new FloatingPalette(&open_[Index(palette)], TemplateOf(palette), owner_);
    if (builders_[Index(palette)])
        builders_[Index(palette)](*window, doc);
    windows_[Index(palette)] = window;
    window->show();
}

void PaletteHost::Destroy(Palette palette) {
    if (!IsOpen(palette))
        return;
    FloatingPalette *window = windows_[Index(palette)];
    windows_[Index(palette)] = nullptr;
    window->hide();
    window->deleteLater();
}

} // namespace lacewyn
