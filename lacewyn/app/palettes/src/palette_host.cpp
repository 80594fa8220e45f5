/*
 * Creates, finds and destroys one floating window per palette kind, using parallel arrays indexed
 * by Palette for flags, windows, factories and builders. Show makes the window through its
 * factory, or as a plain FloatingPalette, then lets the builder fill it. Each window receives the
 * address of its open flag inside the host, so the host must not go away before its windows.
 */
#include <lacewyn/palettes/palette_host.h>

namespace lacewyn {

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
    // Deleting the windows here, while the flags still exist, keeps their flag pointers valid to
    // the end.
    for (auto &window : windows_)
        delete window.data();
}

void PaletteHost::SetBuilder(Palette palette, Builder builder) {
    builders_[Index(palette)] = std::move(builder);
}

void PaletteHost::SetFactory(Palette palette, Factory factory) {
    factories_[Index(palette)] = std::move(factory);
}

void PaletteHost::Show(Palette palette, CLacewyn40Doc &doc) {
    if (IsOpen(palette))
        return;
    // A window closed earlier may still wait for its deletion; it is replaced.
    delete windows_[Index(palette)].data();
    bool *openFlag = &open_[Index(palette)];
    FloatingPalette *window = factories_[Index(palette)]
                                  ? factories_[Index(palette)](openFlag, owner_, doc)
                                  : new FloatingPalette(openFlag, TemplateOf(palette), owner_);
    // The builder runs on factory-made and plain windows alike, before the window is first shown.
    if (builders_[Index(palette)])
        builders_[Index(palette)](*window, doc);
    windows_[Index(palette)] = window;
    window->show();
}

void PaletteHost::Destroy(Palette palette) {
    if (!IsOpen(palette))
        return;
    FloatingPalette *window = windows_[Index(palette)];
    // The slot is emptied before hiding, so a lookup made meanwhile no longer finds this window.
    // deleteLater lets a handler of the window that is still running finish first.
    windows_[Index(palette)] = nullptr;
    window->hide();
    window->deleteLater();
}

FloatingPalette *PaletteHost::WindowOfTemplate(int templateId) const {
    for (size_t i = 0; i < windows_.size(); ++i)
        if (open_[i] && windows_[i] && windows_[i]->TemplateId() == templateId)
            return windows_[i];
    return nullptr;
}

int PaletteHost::WindowHeight(int templateId) const {
    const FloatingPalette *window = WindowOfTemplate(templateId);
    return window ? FramedSize(*window).height() : 0;
}

} // namespace lacewyn
