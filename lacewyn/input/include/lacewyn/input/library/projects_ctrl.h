#pragma once
// The scrolling grid of a library folder's thumbnails. It reads the thumbnail cache when it is
// made and writes it back when it is destroyed; a folder's pieces not in the cache get their
// thumbnails made while the loading box (or the wait cursor) shows.
#include <lacewyn/input/library/palette_item.h>
#include <lacewyn/input/library/thumbnail_cache.h>

#include <QAbstractScrollArea>
#include <QPixmap>

#include <memory>
#include <vector>

namespace lacewyn {

// The "Loading, please wait..." box and the wait cursor, which live above this library.
class LoadingIndicator {
public:
    virtual ~LoadingIndicator() = default;
    virtual void ShowLoadingBox() = 0;
    virtual void CloseLoadingBox() = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

// The wait cursor for both, where no loading box is available.
LoadingIndicator &WaitCursorIndicator();

// The layout switches of the profile's LIBRARY section, read when a grid is made.
ItemLayout LibraryLayoutFromProfile();

class CProjectsCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    // cachePath: the thumbnail cache file, empty for none.
    CProjectsCtrl(QWidget *parent, const QString &cachePath,
                  LoadingIndicator &loading = WaitCursorIndicator());
    ~CProjectsCtrl() override;

    // Shows the ".cse" files of folder, sorted by name.
    virtual void LoadFolder(const QString &folder);
    QString GetSelectedPath() const;
    bool HasSelection() const;

    const std::vector<CPaletteItem *> &ShownItems() const { return shown_; }
    const ThumbnailCache &Cache() const { return cache_; }
    const ItemLayout &Layout() const { return layout_; }
    int Columns() const;
    // The top left corner of shown item n in the viewport.
    QPoint ItemPosition(int n) const;
    // The shown item under a viewport point, -1 for a gap or no item.
    int HitTest(QPoint point) const;
    // Selects shown item n alone (-1: none), as a click does.
    void SelectItem(int n);

    // Draws a whole item with its top left corner at (x, y).
    void DrawItem(QPainter &painter, CPaletteItem &item, int x, int y);

signals:
    void selectionChanged(bool hasSelection);
    // A double click on an item.
    void itemActivated();

protected:
    virtual std::unique_ptr<CPaletteItem> NewItem() const;
    // Whether the loading box shows rather than the wait cursor.
    virtual bool ShowsLoadingBox() const;
    // The label area of an item, invalidated when its selection changes.
    virtual void InvalidateLabel(const CPaletteItem &item);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollSizes();
    const QPixmap &FramePixmap(bool selected);
    void DrawFrame(QPainter &painter, QPoint corner, bool selected);
    void DrawLabel(QPainter &painter, CPaletteItem &item, QPoint corner);
    void DrawShadow(QPainter &painter, QPoint corner);
    void DrawRaisedFrame(QPainter &painter, QPoint corner);

    QString cachePath_;
    LoadingIndicator &loading_;
    ItemLayout layout_;
    ThumbnailCache cache_;
    std::vector<CPaletteItem *> shown_;
    QPixmap frames_[2];
};

// The grid of blackwork items; it shows the loading box on every load.
class CProjectsCtrlBS : public CProjectsCtrl {
    Q_OBJECT
public:
    using CProjectsCtrl::CProjectsCtrl;

protected:
    std::unique_ptr<CPaletteItem> NewItem() const override;
    bool ShowsLoadingBox() const override { return true; }
};

// Folder names and ".cse" files of a folder, sorted by name without regard to case.
QStringList SortedSubfolders(const QString &folder);
QStringList SortedPieceFiles(const QString &folder);

} // namespace lacewyn
