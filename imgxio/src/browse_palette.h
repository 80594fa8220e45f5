#pragma once
// CBrowsePalette: the thumbnail browser of imgxio's open dialog. A tool window owned by the
// dialog that shows a 140 x 120 cell for every readable picture of the dialog's folder, keeps
// the thumbnails in the per-user database and follows the dialog's folder and selection.
#include "thumb_database.h"

#include <QAbstractScrollArea>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <memory>
#include <string>

class QPushButton;

namespace imgxio {

class BrowseDialogView;
struct tagOPENFILEDATA;

class CBrowsePalette : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Loads the database and the window's place from the "Browse" settings. The browser restores
    // `browseButton`'s text and clears `record`'s flag when it goes (both may be null).
    CBrowsePalette(std::unique_ptr<BrowseDialogView> view, QPushButton *browseButton, tagOPENFILEDATA *record,
                   QWidget *dialog, std::string databasePath = ThumbDatabase::DefaultPath());
    // Saves the database when it changed and saving is on, then the window's place.
    ~CBrowsePalette() override;

    // The stored place when it is not empty and starts on the desktop, else `proposed`.
    void PlaceWindow(const QRect &proposed);

    // Lists the dialog's folder anew; missing thumbnails are made one per event-loop turn.
    void Rebuild();
    void RefreshIfChanged();
    void SyncSelection();
    void ClearSelection();
    QString SelectionText() const;
    // The list position under a point of the viewport, or -1 right of the last column.
    int HitTest(int x, int y) const;

    const QStringList &ShownFiles() const { return shown_; }
    const ThumbDatabase::Map &Database() const { return database_; }
    bool DatabaseChanged() const { return changed_; }
    bool SaveOnExit() const { return saveOnExit_; }
    int PendingThumbnails() const { return static_cast<int>(pending_.size()); }
    int Columns() const;

    // The pop-up menu's commands.
    void RefreshAllDatabase();
    void ToggleSaveOnExit() { saveOnExit_ = !saveOnExit_; }
    void DeleteDatabaseFile();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QStringList ReadableFiles() const;
    void UpdateScrollRange();
    QPoint CellOrigin(int position) const;
    CPaletteItem *ItemOf(const QString &path) const;
    void MakeNextThumbnail();
    void ShowMenu(const QPoint &at);
    void StoreSettings();

    std::unique_ptr<BrowseDialogView> view_;
    QPushButton *browseButton_;
    tagOPENFILEDATA *record_;
    std::string databasePath_;
    ThumbDatabase::Map database_;
    bool changed_ = false;
    bool saveOnExit_ = true;
    QRect storedRect_;
    QStringList shown_;
    std::deque<QString> pending_;
    QTimer makeTimer_;
};

// True while a window of this process has "Snapwell" in its title: the menu stays off then.
bool SnapwellWindowOpen();

} // namespace imgxio
