#pragma once
// The base of the floating palettes: a modeless skinned tool window owned by the main window, so
// the main window's shortcuts stay live while a palette is active. It keeps its open flag exact
// (set while shown, cleared when hidden or destroyed), never ends on Esc, Enter or Ctrl+Break,
// places itself from its profile section and remembers where it was.
#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/help_dialog.h>

#include <QPoint>
#include <QString>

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

class __attribute__((visibility("default"))) FloatingPalette : public CTmHelpDlg {
    Q_OBJECT
public:
    FloatingPalette(bool *openFlag, int templateId, QWidget *parent = nullptr);
    ~FloatingPalette() override;

    void SetProfile(PaletteProfile profile) { profile_ = std::move(profile); }
    const PaletteProfile &ProfileKeys() const { return profile_; }
    void OnInitDialog() override;
    // Writes the window's top-left to the palette's section.
    void StorePosition() const;

    // Palettes never end like a dialog.
    void done(int) override {}

protected:
    // Where the palette goes when its section holds no position (POSX -1).
    virtual QPoint FirstStartPosition() const { return {10, 10}; }
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Place();
    void SetWanted(int value) const;

    bool *openFlag_;
    PaletteProfile profile_;
};

// Tool tips of the palettes show a text up to its first line break.
QString FirstLine(const QString &text);

} // namespace lacewyn
