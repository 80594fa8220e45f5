/*
 * Shows the pieces of one folder as a scrolling grid of thumbnails with a single selection.
 * LoadFolder fills shown_ with pointers to items that cache_ owns, and builds only those the cache
 * lacks. Painting, hit testing and selection all go by index into shown_, and ItemPosition turns
 * an index into viewport coordinates. The selected flag sits on the cached item itself, so it has
 * to be cleared before shown_ is refilled. The cache is read in the constructor and written back
 * in the destructor.
 */
#include <lacewyn/input/library/projects_ctrl.h>

#include <lacewyn/appcontext.h>

#include <platform/waitcursor/wait_cursor.h>

#include <QDir>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <optional>

namespace lacewyn {

namespace {

// Both pairs of calls come down to the same wait cursor, and no box is drawn. The optional holds
// one cursor at a time, so calls do not nest: the first close ends it.
class WaitCursorOnly : public LoadingIndicator {
public:
    void ShowLoadingBox() override { BeginWaitCursor(); }
    void CloseLoadingBox() override { EndWaitCursor(); }
    void BeginWaitCursor() override { cursor_.emplace(); }
    void EndWaitCursor() override { cursor_.reset(); }

private:
    std::optional<platform::WaitCursor> cursor_;
};

} // namespace

LoadingIndicator &WaitCursorIndicator() {
    static WaitCursorOnly indicator;
    return indicator;
}

// A key that is absent counts as 0, which is off; any other number turns the option on.
ItemLayout LibraryLayoutFromProfile() {
    const Profile &profile = App().Settings();
    const QString section = QStringLiteral("LIBRARY");
    return ItemLayout{.smallItems = profile.GetProfileInt(section, QStringLiteral("SMALLITEMS"), 0) != 0,
                      .compact = profile.GetProfileInt(section, QStringLiteral("COMPACT"), 0) != 0,
                      .shadow = profile.GetProfileInt(section, QStringLiteral("SHADOW"), 0) != 0};
}

CProjectsCtrl::CProjectsCtrl(QWidget *parent, const QString &cachePath, LoadingIndicator &loading)
    : QAbstractScrollArea(parent), cachePath_(cachePath), loading_(loading),
      layout_(LibraryLayoutFromProfile()) {
    cache_.Load(cachePath_);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

CProjectsCtrl::~CProjectsCtrl() {
    // An unchanged map would rewrite the same bytes.
    if (cache_.Changed())
        cache_.Save(cachePath_);
}

// Decides which kind of item this grid builds. LoadFolder also asks a new item for its class name,
// to tell whether a cached item is of the same kind.
std::unique_ptr<CPaletteItem> CProjectsCtrl::NewItem() const {
    return std::make_unique<CPaletteItem>();
}

std::unique_ptr<CPaletteItem> CProjectsCtrlBS::NewItem() const {
    return std::make_unique<CPaletteItemBS>();
}

// With an empty cache every piece has to be built from its file, so the wait is worth a box.
bool CProjectsCtrl::ShowsLoadingBox() const {
    return cache_.Empty();
}

void CProjectsCtrl::LoadFolder(const QString &folder) {
    // Kept for the end of the load: the inserts below fill the cache, so a second call there could
    // answer differently and close the wrong indicator.
    const bool box = ShowsLoadingBox();
    if (box)
        loading_.ShowLoadingBox();
    else
        loading_.BeginWaitCursor();
    // Items stay in the cache after their folder is left. A flag not cleared here would show up
    // again when the folder is reopened.
    for (CPaletteItem *item : shown_)
        item->selected = false;
    shown_.clear();
    const std::string kind = NewItem()->ClassName();
    const QDir dir(folder);
    // No folder (no category chosen) shows nothing rather than the working folder.
    for (const QString &name : folder.isEmpty() ? QStringList() : SortedPieceFiles(folder)) {
        const QString path = dir.filePath(name);
        CPaletteItem *cached = cache_.Find(path);
        // An item of the other kind under the same path does not count as a hit; it is built anew
        // in this grid's kind.
        if (cached && cached->ClassName() == kind) {
            shown_.push_back(cached);
            continue;
        }
        std::unique_ptr<CPaletteItem> item = NewItem();
        try {
            item->CreateThumbnail(path);
        } catch (const std::exception &) {
            continue; // an unreadable piece is left out
        }
        // Insert destroys any item already held under this path. That leaves no dangling pointer
        // in shown_, which was emptied before the loop.
        shown_.push_back(&cache_.Insert(std::move(item)));
    }
    UpdateScrollSizes();
    viewport()->update();
    if (box)
        loading_.CloseLoadingBox();
    else
        loading_.EndWaitCursor();
    // Sent even when the folder is empty, so a listener drops the state of the previous folder.
    emit selectionChanged(false);
}

QString CProjectsCtrl::GetSelectedPath() const {
    for (const CPaletteItem *item : shown_)
        if (item->selected)
            return item->path;
    return {};
}

bool CProjectsCtrl::HasSelection() const {
    return std::ranges::any_of(shown_, [](const CPaletteItem *item) { return item->selected; });
}

// Never below 1, even in a viewport narrower than a cell, because other methods divide by it.
int CProjectsCtrl::Columns() const {
    return std::max(1, viewport()->width() / layout_.CellSize().width());
}

void CProjectsCtrl::UpdateScrollSizes() {
    const QSize cell = layout_.CellSize();
    const int columns = Columns();
    // Rounds up to whole rows: 7 items in 3 columns give (7 + 2) / 3 = 3. An empty grid still
    // counts one row.
    const int rows = std::max<int>(1, (static_cast<int>(shown_.size()) + columns - 1) / columns);
    const QSize total(cell.width() * columns, cell.height() * rows);
    horizontalScrollBar()->setRange(0, std::max(0, total.width() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, total.height() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(cell.height() / 4);
}

QPoint CProjectsCtrl::ItemPosition(int n) const {
    const QSize cell = layout_.CellSize();
    const int columns = Columns(), width = viewport()->width();
    // The columns share the full viewport width and each cell is centred in its share. With a
    // width of 500, 3 columns and cells 144 wide, item 1 starts at 500 / 3 = 166 plus (166 - 144)
    // / 2 = 11, so at 177.
    const int x = (n % columns) * width / columns + (width / columns - cell.width()) / 2;
    const int y = (n / columns) * cell.height();
    return QPoint(x - horizontalScrollBar()->value(), y - verticalScrollBar()->value());
}

int CProjectsCtrl::HitTest(QPoint point) const {
    const int columns = Columns(), width = std::max(1, viewport()->width());
    const int x = point.x() + horizontalScrollBar()->value(), y = point.y() + verticalScrollBar()->value();
    if (x < 0 || y < 0)
        return -1;
    // Reverses the column spread of ItemPosition: at width 500 with 3 columns, x = 480 gives 1440
    // / 500 = 2. The product is taken in 64 bits so it cannot overflow, and the minimum keeps a
    // point at or past the right edge in the last column.
    const int column = std::min(columns - 1, static_cast<int>(int64_t(x) * columns / width));
    const int n = (y / layout_.CellSize().height()) * columns + column;
    if (n >= static_cast<int>(shown_.size()))
        return -1;
    const QRect item(ItemPosition(n), layout_.ItemSize());
    // The cell is known, but the point may lie in the gap around the item, which counts as no hit.
    return item.contains(point) ? n : -1;
}

void CProjectsCtrl::SelectItem(int n) {
    for (int i = 0; i < static_cast<int>(shown_.size()); ++i) {
        CPaletteItem &item = *shown_[i];
        // Only items whose state changes are repainted, yet the signal below goes out even when
        // the same item is chosen again.
        if (item.selected == (i == n))
            continue;
        item.selected = i == n;
        viewport()->update(QRect(ItemPosition(i), layout_.ItemSize()));
        InvalidateLabel(item);
    }
    emit selectionChanged(HasSelection());
}

void CProjectsCtrl::InvalidateLabel(const CPaletteItem &item) {
    if (item.labelRect.isValid())
        viewport()->update(item.labelRect);
}

void CProjectsCtrl::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    for (int n = 0; n < static_cast<int>(shown_.size()); ++n) {
        const QPoint corner = ItemPosition(n);
        if (QRect(corner, layout_.ItemSize()).intersects(event->rect()))
            DrawItem(painter, *shown_[n], corner.x(), corner.y());
    }
}

void CProjectsCtrl::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollSizes();
}

// Positions are worked out from the scroll bars at paint time, so a full repaint replaces the
// shifting of pixels.
void CProjectsCtrl::scrollContentsBy(int, int) {
    viewport()->update();
}

void CProjectsCtrl::mousePressEvent(QMouseEvent *event) {
    // The scroll area hands the viewport's mouse events on in viewport coordinates.
    if (event->button() != Qt::LeftButton)
        return;
    const int n = HitTest(event->position().toPoint());
    // A click in a gap leaves the current selection as it is.
    if (n >= 0)
        SelectItem(n);
}

void CProjectsCtrl::mouseDoubleClickEvent(QMouseEvent *event) {
    // A double click in a gap would confirm with nothing chosen.
    const int n = HitTest(event->position().toPoint());
    if (n < 0)
        return;
    // Selection comes before the signal because the receiver reads the chosen path from the grid.
    SelectItem(n);
    emit itemActivated();
}

} // namespace lacewyn
