#pragma once
// The base of the floating palettes: a modeless skinned tool window owned by the main window, so
// the main window's shortcuts stay live while a palette is active. It keeps its open flag exact
// (set while shown, cleared when hidden or destroyed), never ends on Esc, Enter or Ctrl+Break,
// places itself from its profile section and remembers where it was.
#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/help_dialog.h>

#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

namespace lacewyn {

// Where a palette keeps its place and whether the user wants it open.
struct PaletteProfile {
    QString section;                   // POSX and POSY live here
    int AppOptions::*wanted = nullptr; // the PALETTES option
    QString wantedKey;                 // its key in PALETTES
    int defaultX = 10;
    int defaultY = 10;
    bool clearWantedOnDestroy = false; // every destruction clears the PALETTES key, not only the close box
};

// False where the window system does not let programs place windows (Wayland): positions are
// then neither applied nor stored.
bool CanPlaceWindows();
// Moves the window to point when it lies on a screen, else centres it over its parent (or the
// primary screen).
void MoveInsideDesktop(QWidget &window, QPoint point);
// The window's size with its frame. Before the window manager has framed it, the frame of the
// window it belongs to stands in, so palettes stacked at once do not cover each other's title.
QSize FramedSize(const QWidget &window);

// Where a palette starts against the active view's client area.
enum class ViewCorner { TopLeft, TopRight, BottomLeft };

class __attribute__((visibility("default"))) FloatingPalette : public CTmHelpDlg {
    Q_OBJECT
public:
    FloatingPalette(bool *openFlag, int templateId, QWidget *parent = nullptr);
    ~FloatingPalette() override;

    void SetProfile(PaletteProfile profile) { profile_ = std::move(profile); }
    const PaletteProfile &ProfileKeys() const { return profile_; }
    void setVisible(bool visible) override;
    // Writes the window's top-left to the palette's section once it has been shown.
    void StorePosition() const;

    // Palettes never end like a dialog.
    void done(int) override {}

protected:
    // Where the palette goes when its section holds no position (POSX -1).
    virtual QPoint FirstStartPosition() const { return {10, 10}; }
    // The palette's frame at the corner of the view's client area (global coordinates), top corners
    // 2 pixels above it and moved down by below, then moved clear of the open palettes it would
    // cover; (10, 10) without a view.
    QPoint AtView(const std::optional<QRect> &view, ViewCorner corner, int below = 0) const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Place();
    // The main window not shown yet has no final place: the palette is placed again when it is.
    void PlaceAgainWhenOwnerShows();
    void SetWanted(int value) const;

    bool *openFlag_;
    PaletteProfile profile_;
    bool shown_ = false; // a palette never shown has no place of its own to remember
    bool placeWhenOwnerShows_ = false;
};

// Tool tips of the palettes show a text up to its first line break.
QString FirstLine(const QString &text);

} // namespace lacewyn
