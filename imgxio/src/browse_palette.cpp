/*
 * Shows a folder's readable pictures as a scrolling grid of thumbnails and ties clicks to the open
 * dialog. Rebuild sets shown_, the ordered list of paths, and queues in pending_ those without a
 * current thumbnail; a timer then makes them one by one. Thumbnails and selection flags live in
 * database_, keyed by path, so painting and selecting look each shown path up there. A click
 * passes the selection to the dialog, and SyncSelection brings it back the other way. The
 * destructor writes out the database and settings.
 */
#include "browse_palette.h"

#include "browse_dialog_view.h"
#include "open_file_data.h"
#include "registry.h"
#include "wait_cursor.h"

#include <imgxio/imgxio.h>

#include <platform/gdi/gdi.h>
#include <platform/gdi/logfont.h>
#include <platform/win32/file_time.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace imgxio {

namespace {

constexpr int kDefaultSide = 300;
constexpr int kCrossInset = 5;
constexpr int kCrossPen = 5;

// Covers the whole virtual desktop, not just the primary screen, so a place stored on a second
// monitor still counts as on the desktop.
QRect DesktopArea() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableVirtualGeometry() : QRect(0, 0, 800, 600);
}

// Text that does not parse as an integer, the empty string included, gives `fallback`.
int IntSetting(const std::string &key, int fallback) {
    bool ok = false;
    const int value = QString::fromStdString(TheRegistry().Setting("Browse", key)).toInt(&ok);
    return ok ? value : fallback;
}

// Without a slash lastIndexOf gives -1, so mid starts at 0 and returns the whole path.
QString NameOf(const QString &path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

void DrawCell(QPainter &painter, QPoint at, const CPaletteItem &item, const QString &name,
              const QColor &face) {
    const QRect cell(at, QSize(BrowserCellWidth, BrowserCellHeight));
    if (item.HasThumbnail()) {
        painter.drawImage(QPoint(at.x() + (BrowserCellWidth - item.Width()) / 2, at.y() + 2),
                          item.Thumbnail());
    } else {
        const QRect inner = cell.adjusted(kCrossInset, kCrossInset, -kCrossInset, -kCrossInset);
        painter.setPen(QPen(Qt::red, kCrossPen, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(inner.topLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomLeft());
    }
    // The frame is drawn for unselected cells too, in the background colour, so it shows only on
    // selected ones.
    painter.setPen(item.selected ? Qt::black : face);
    painter.setBrush(Qt::NoBrush);
    platform::GdiRectangle(painter, {cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1});
    // One pixel inside the first rectangle, which makes the frame two pixels thick.
    platform::GdiRectangle(painter, {cell.left() + 1, cell.top() + 1, cell.right(), cell.bottom()});
    painter.setPen(Qt::black);
    const QRect label(at.x(), at.y() + 100, BrowserCellWidth, 20);
    painter.drawText(label, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(name, Qt::ElideMiddle, BrowserCellWidth - 4));
}

} // namespace

bool SnapwellWindowOpen() {
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget *window) {
        return window->windowTitle().left(255).contains(QStringLiteral("Snapwell"));
    });
}

CBrowsePalette::CBrowsePalette(std::unique_ptr<BrowseDialogView> view, QPushButton *browseButton,
                               tagOPENFILEDATA *record, QWidget *dialog, std::string databasePath)
    : QAbstractScrollArea(dialog), view_(std::move(view)), browseButton_(browseButton), record_(record),
      databasePath_(std::move(databasePath)) {
    // A tool window of the dialog: one owned by the dialog's owner would be blocked by its modality.
    setWindowFlags(Qt::Tool);
    // Closing the window deletes the object, so closing is also what triggers the saving in the
    // destructor.
    setAttribute(Qt::WA_DeleteOnClose);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWindowTitle(QStringLiteral("Browse"));
    viewport()->setFont(platform::pointFont(platform::DefaultGuiFontName(), 80, *viewport()));
    database_ = ThumbDatabase::LoadFile(databasePath_);
    const QRect desktop = DesktopArea();
    const int w = desktop.width(), h = desktop.height();
    const int left = IntSetting("Left", (w - kDefaultSide) / 2),
              right = IntSetting("Right", (w + kDefaultSide) / 2);
    const int top = IntSetting("Top", (h - kDefaultSide) / 2),
              bottom = IntSetting("Bottom", (h + kDefaultSide) / 2);
    // The settings hold the edges just past the window, while QRect's corners are the last pixels
    // inside: Left 100 and Right 400 give x from 100 to 399, a width of 300. StoreSettings writes
    // the same form, so the size does not drift between sessions.
    storedRect_ = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    saveOnExit_ = IntSetting("SAVEDB", 1) != 0;
    changed_ = false;
    makeTimer_.setSingleShot(true);
    // A zero interval fires on a later turn of the event loop, so input and painting get their
    // chance between two thumbnails.
    makeTimer_.setInterval(0);
    connect(&makeTimer_, &QTimer::timeout, this, &CBrowsePalette::MakeNextThumbnail);
}

CBrowsePalette::~CBrowsePalette() {
    pending_.clear();
    makeTimer_.stop();
    if (browseButton_)
        browseButton_->setText(QStringLiteral("&Browse..."));
    // The record must not go on naming a browser that is being destroyed.
    if (record_) {
        record_->browserOpen = 0;
        record_->browser = nullptr;
    }
    {
        WaitCursor cursor;
        if (changed_ && saveOnExit_)
            ThumbDatabase::SaveFile(databasePath_, database_);
    }
    StoreSettings();
}

void CBrowsePalette::StoreSettings() {
    const QRect frame = geometry();
    Registry &registry = TheRegistry();
    registry.SetSetting("Browse", "Left", std::to_string(frame.left()));
    registry.SetSetting("Browse", "Right", std::to_string(frame.left() + frame.width()));
    registry.SetSetting("Browse", "Top", std::to_string(frame.top()));
    registry.SetSetting("Browse", "Bottom", std::to_string(frame.top() + frame.height()));
    registry.SetSetting("Browse", "SAVEDB", saveOnExit_ ? "1" : "0");
}

void CBrowsePalette::PlaceWindow(const QRect &proposed) {
    // Only the top left corner is tested, so a window that hangs partly off the desktop is still
    // restored. Stored edges with Right not beyond Left make the rectangle empty, and `proposed`
    // is used.
    const bool storedFits = !storedRect_.isEmpty() && DesktopArea().contains(storedRect_.topLeft());
    setGeometry(storedFits ? storedRect_ : proposed);
}

// At least 1, because the row arithmetic divides by it and a viewport narrower than one cell would
// give 0. With cells 140 wide, 450 pixels give 3 columns.
int CBrowsePalette::Columns() const {
    return std::max(1, viewport()->width() / BrowserCellWidth);
}

// Keeps the order of the view's list, which matters because RefreshIfChanged compares the lists
// element by element.
QStringList CBrowsePalette::ReadableFiles() const {
    QStringList readable;
    for (const QString &path : view_->Files())
        if (FindReader(path.toUtf8().constData(), nullptr))
            readable << path;
    return readable;
}

void CBrowsePalette::UpdateScrollRange() {
    const int columns = Columns();
    // Rounds up so that a partly filled last row counts: 7 files in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (static_cast<int>(shown_.size()) + columns - 1) / columns;
    const int visible = std::max(1, viewport()->height() / BrowserCellHeight);
    // The scroll bar counts rows, not pixels: 3 rows with 2 visible give the range 0 to 1.
    verticalScrollBar()->setRange(0, std::max(0, rows - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
}

void CBrowsePalette::Rebuild() {
    WaitCursor cursor;
    // Drops work queued for the previous folder before the new list is built.
    pending_.clear();
    QString folder = view_->Folder();
    // The root folder "/" keeps its slash, since removing it would leave an empty name.
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    setWindowTitle(QStringLiteral("Graphic files in folder %1").arg(folder));
    shown_ = ReadableFiles();
    verticalScrollBar()->setValue(0);
    UpdateScrollRange();
    for (const QString &path : shown_) {
        const std::string key = path.toStdString();
        const uint64_t time = platform::FileTimeOf(key).value_or(0);
        const auto found = database_.find(key);
        // A stored thumbnail is reused only when its time equals the file's. An unreadable time
        // counts as 0 here and in MakeNextThumbnail, so such a file is not queued again on each
        // rebuild.
        if (found == database_.end() || found->second->fileTime != time)
            pending_.push_back(path);
    }
    if (!pending_.empty())
        makeTimer_.start();
    viewport()->update();
}

// Makes one thumbnail per call and restarts the single-shot timer while others wait, so a large
// folder does not block the window for the whole run.
void CBrowsePalette::MakeNextThumbnail() {
    if (pending_.empty())
        return;
    // Copied, since pop_front destroys the queue's own string.
    const QString path = pending_.front();
    pending_.pop_front();
    const std::string key = path.toStdString();
    auto item = std::make_unique<CPaletteItem>(key);
    item->fileTime = platform::FileTimeOf(key).value_or(0);
    // Replaces and frees any outdated item under this path, so a pointer obtained earlier from
    // ItemOf must not be kept across this call.
    database_[key] = std::move(item);
    changed_ = true;
    const int position = static_cast<int>(shown_.indexOf(path));
    if (position >= 0)
        viewport()->update(QRect(CellOrigin(position), QSize(BrowserCellWidth, BrowserCellHeight)));
    if (!pending_.empty())
        makeTimer_.start();
}

// Compares paths and their order only; a file rewritten under the same name is picked up by the
// next Rebuild, which checks times.
void CBrowsePalette::RefreshIfChanged() {
    if (ReadableFiles() != shown_)
        Rebuild();
}

// Null when the database has no item for the path, as for a new file still waiting in pending_, so
// callers must test the result. The database keeps ownership.
CPaletteItem *CBrowsePalette::ItemOf(const QString &path) const {
    const auto found = database_.find(path.toStdString());
    return found == database_.end() ? nullptr : found->second.get();
}

// Resets the flags without repainting; the callers here ask for the repaint once the new selection
// is set.
void CBrowsePalette::ClearSelection() {
    for (const QString &path : shown_)
        if (CPaletteItem *item = ItemOf(path))
            item->selected = false;
}

// Selected paths without a database item are passed over, so a file whose first thumbnail is still
// pending gets no mark.
void CBrowsePalette::SyncSelection() {
    ClearSelection();
    for (const QString &path : view_->SelectedFiles())
        if (CPaletteItem *item = ItemOf(path))
            item->selected = true;
    viewport()->update();
}

// Builds the text for the dialog's name box, in list order. Two selected files give "a.png"
// "b.png" with the quotes; a single one gives a.png without them.
QString CBrowsePalette::SelectionText() const {
    QString text;
    int names = 0;
    for (const QString &path : shown_)
        if (const CPaletteItem *item = ItemOf(path); item && item->selected) {
            text += QStringLiteral(" \"") + NameOf(path) + u'"';
            ++names;
        }
    text = text.trimmed();
    // Trimming has already removed the leading space, so the first and last characters are exactly
    // the quotes.
    if (names == 1)
        text = text.mid(1, text.size() - 2);
    return text;
}

// The result can lie beyond the last file, so callers must check it against the list. With 140 x
// 120 cells, 3 columns and the bar at row 2, the point (150, 130) is in column 1 and row (130 +
// 240) / 120 = 3, which gives position 10.
int CBrowsePalette::HitTest(int x, int y) const {
    const int column = x / BrowserCellWidth;
    // The sign needs its own test because division rounds toward zero: x = -5 would otherwise land
    // in column 0.
    if (x < 0 || y < 0 || column >= Columns())
        return -1;
    return column + Columns() * ((y + BrowserCellHeight * verticalScrollBar()->value()) / BrowserCellHeight);
}

// The inverse of HitTest: position 10 in 3 columns with the bar at row 2 gives (140, 120). Rows
// scrolled off the top get a negative y.
QPoint CBrowsePalette::CellOrigin(int position) const {
    const int columns = Columns();
    return {position % columns * BrowserCellWidth,
            (position / columns - verticalScrollBar()->value()) * BrowserCellHeight};
}

void CBrowsePalette::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    const QColor face = palette().color(QPalette::Button);
    painter.fillRect(event->rect(), face);
    for (int k = 0; k < shown_.size(); ++k) {
        const QPoint at = CellOrigin(k);
        if (!event->rect().intersects(QRect(at, QSize(BrowserCellWidth, BrowserCellHeight))))
            continue;
        // A file without an item yet leaves its cell blank until MakeNextThumbnail repaints it.
        if (const CPaletteItem *item = ItemOf(shown_[k]))
            DrawCell(painter, at, *item, NameOf(shown_[k]), face);
    }
}

void CBrowsePalette::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    // The width decides the number of columns, and so the number of rows and the place of the
    // cells.
    UpdateScrollRange();
    viewport()->update();
}

// The offsets are in rows, as the scroll bar is, so the viewport is redrawn instead of being
// shifted by pixels.
void CBrowsePalette::scrollContentsBy(int, int) {
    viewport()->update();
}

void CBrowsePalette::mousePressEvent(QMouseEvent *event) {
    // The scroll area hands on the viewport's events in viewport coordinates.
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        ShowMenu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const int position = HitTest(at.x(), at.y());
    // Rejects the empty space after the last file, which HitTest still gives a position.
    if (position < 0 || position >= shown_.size())
        return;
    CPaletteItem *item = ItemOf(shown_[position]);
    if (!item)
        return;
    // A left click replaces the selection with one file; modifier keys are not looked at.
    ClearSelection();
    item->selected = true;
    view_->SetFileNameText(SelectionText());
    viewport()->update();
}

// The first press of the double click has already gone through mousePressEvent, so a file hit by
// it is in the name box before OK is posted.
void CBrowsePalette::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        view_->PostOk();
}

void CBrowsePalette::ShowMenu(const QPoint &at) {
    if (SnapwellWindowOpen())
        return;
    QMenu menu(this);
    menu.setTitle(QStringLiteral("Browse"));
    menu.addAction(QStringLiteral("&Refresh All Data Base"), this, &CBrowsePalette::RefreshAllDatabase);
    QAction *save =
        menu.addAction(QStringLiteral("&Save Data Base On Exit"), this, &CBrowsePalette::ToggleSaveOnExit);
    save->setCheckable(true);
    save->setChecked(saveOnExit_);
    menu.addAction(QStringLiteral("&Delete Data Base File"), this, &CBrowsePalette::DeleteDatabaseFile);
    // Moves the menu left by its own width, so that its right edge meets the pointer.
    menu.exec(at - QPoint(menu.sizeHint().width(), 0));
}

void CBrowsePalette::RefreshAllDatabase() {
    WaitCursor cursor;
    for (auto it = database_.begin(); it != database_.end();) {
        QFile file(QString::fromStdString(it->first));
        // An entry goes only when its file no longer exists; one that exists but cannot be opened
        // keeps its thumbnail. erase returns the next iterator, so the loop steps forward itself
        // only when nothing was removed.
        if (!file.open(QIODevice::ReadOnly) && !file.exists())
            it = database_.erase(it);
        else
            ++it;
    }
    viewport()->update();
}

void CBrowsePalette::DeleteDatabaseFile() {
    QFile::remove(QString::fromStdString(databasePath_));
    // The thumbnails stay in memory, and marking them changed makes the destructor write the file
    // again if saving is on.
    changed_ = true;
}

} // namespace imgxio
