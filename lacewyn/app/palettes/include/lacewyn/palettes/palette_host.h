#pragma once
// The document's floating palettes as modeless dialogs. Each palette window keeps its open flag
// itself: set while it is shown, cleared when it is hidden, closed or destroyed, so the flag
// stays exact while a closed window waits for its deferred deletion.
#include <lacewyn/document/view/chart_frame.h>

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

namespace lacewyn {

// A palette window: a modeless dialog that deletes itself when closed.
class FloatingPalette : public QDialog {
public:
    FloatingPalette(bool *openFlag, int templateId, QWidget *parent = nullptr);
    ~FloatingPalette() override;
    int TemplateId() const { return templateId_; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool *openFlag_;
    int templateId_;
};

class PaletteHost {
public:
    // Fills a new palette window with its controls for the document.
    using Builder = std::function<void(FloatingPalette &, CLacewyn40Doc &)>;

    explicit PaletteHost(QWidget *owner = nullptr) : owner_(owner) {}
    ~PaletteHost();
    PaletteHost(const PaletteHost &) = delete;
    PaletteHost &operator=(const PaletteHost &) = delete;

    void SetBuilder(Palette palette, Builder builder);
    // Creates and shows the palette unless it is open.
    void Show(Palette palette, CLacewyn40Doc &doc);
    // Hides and destroys the palette when it is open.
    void Destroy(Palette palette);
    bool IsOpen(Palette palette) const { return open_[Index(palette)]; }
    FloatingPalette *Window(Palette palette) const { return windows_[Index(palette)]; }

    // The dialog templates the palettes are made from.
    static int TemplateOf(Palette palette);

private:
    static size_t Index(Palette palette) { return static_cast<size_t>(palette); }

    QWidget *owner_;
    std::array<bool, 5> open_{};
    std::array<QPointer<FloatingPalette>, 5> windows_;
    std::array<Builder, 5> builders_;
};

} // namespace lacewyn
