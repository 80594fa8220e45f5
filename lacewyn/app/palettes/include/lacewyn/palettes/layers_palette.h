#pragma once
// The "Objects/layers" palette: a header and a list of 64-pixel layer rows, the last layer at the
// top. A click makes a layer current or toggles its visibility; a right click opens the layer
// menu. The palette is resized in height only.
#include <lacewyn/palettes/floating_palette.h>

#include <QAbstractScrollArea>

#include <functional>

class QHeaderView;
class QMenu;

namespace lacewyn {

class CLacewyn40Doc;
class PaletteFrame;
struct LayerListMetrics;

inline constexpr int kLayerRowPitch = 64;
inline constexpr int kLayerMenuId = 382;

// The layer menu's commands, in menu order, with their texts.
struct LayerMenuItem {
    int command;
    const char *text;
};
extern const std::array<LayerMenuItem, 5> LayerMenuItems;

class __attribute__((visibility("default"))) CLayersWnd : public QAbstractScrollArea {
    Q_OBJECT
public:
    CLayersWnd(CLacewyn40Doc &doc, QWidget *parent);

    void UpdateScrollRange();
    // The layer under a client y, or the layer count when there is none.
    int LayerIndexAt(int y) const;
    int ScrollPosition() const;
    LayerListMetrics Metrics() const;

signals:
    void menuRequested(QPoint global);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    CLacewyn40Doc &doc_;
};

class __attribute__((visibility("default"))) CLayersPalette : public FloatingPalette {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 410;
    // Height of another palette's window, 0 when it is closed.
    using PaletteHeight = std::function<int(int templateId)>;
    // Runs the layer menu at a global point; answers the command chosen or 0.
    using MenuRunner = std::function<int(QMenu &menu, QPoint global)>;

    CLayersPalette(CLacewyn40Doc &doc, PaletteFrame &frame, bool *openFlag, QWidget *parent,
                   PaletteHeight heightOf = {});

    void Refresh();
    void ShowLayerMenu(QPoint global);
    void SetMenuRunner(MenuRunner runner) { menuRunner_ = std::move(runner); }
    CLayersWnd &List() const { return *list_; }
    QHeaderView &Header() const { return *header_; }

protected:
    QPoint FirstStartPosition() const override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    PaletteFrame &frame_;
    PaletteHeight heightOf_;
    MenuRunner menuRunner_;
    QHeaderView *header_;
    CLayersWnd *list_;
    int rightMargin_ = 0;
    int bottomMargin_ = 0;
};

// The modeless "Loading, please wait... " box: shown and painted at construction, gone with the
// object.
class __attribute__((visibility("default"))) CLoadingDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 428;
    // A window of its own, owned by no other window.
    CLoadingDlg();
};

} // namespace lacewyn
