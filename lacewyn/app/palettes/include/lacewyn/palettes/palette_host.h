#pragma once
// The document's floating palettes as modeless windows of the main window. Each palette window
// keeps its open flag itself: set while it is shown, cleared when it is hidden, closed or
// destroyed, so the flag stays exact while a closed window waits for its deferred deletion. A
// window is deleted exactly once: by its own close, by Destroy (deferred) or by the host.
#include <lacewyn/document/view/chart_frame.h>
#include <lacewyn/palettes/floating_palette.h>

#include <QPointer>

#include <array>
#include <functional>
#include <memory>

namespace lacewyn {

class __attribute__((visibility("default"))) PaletteHost {
public:
    // Fills a new plain palette window with its controls for the document.
    using Builder = std::function<void(FloatingPalette &, CLacewyn40Doc &)>;
    // Makes the palette window itself, with its open flag and owner.
    using Factory = std::function<FloatingPalette *(bool *openFlag, QWidget *owner, CLacewyn40Doc &doc)>;

    explicit PaletteHost(QWidget *owner = nullptr) : owner_(owner) {}
    ~PaletteHost();
    PaletteHost(const PaletteHost &) = delete;
    PaletteHost &operator=(const PaletteHost &) = delete;

    void SetBuilder(Palette palette, Builder builder);
    void SetFactory(Palette palette, Factory factory);
    // Creates and shows the palette unless it is open.
    void Show(Palette palette, CLacewyn40Doc &doc);
    // Hides and destroys the palette when it is open.
    void Destroy(Palette palette);
    bool IsOpen(Palette palette) const { return open_[Index(palette)]; }
    FloatingPalette *Window(Palette palette) const { return windows_[Index(palette)]; }
    // The open palette's window of that template, or null.
    FloatingPalette *WindowOfTemplate(int templateId) const;
    // The height of an open palette's window with its frame, 0 when it is not open.
    int WindowHeight(int templateId) const;

    // The dialog templates the palettes are made from.
    static int TemplateOf(Palette palette);

private:
    static size_t Index(Palette palette) { return static_cast<size_t>(palette); }

    QWidget *owner_;
    std::array<bool, 5> open_{};
    std::array<QPointer<FloatingPalette>, 5> windows_;
    std::array<Builder, 5> builders_;
    std::array<Factory, 5> factories_;
};

} // namespace lacewyn
