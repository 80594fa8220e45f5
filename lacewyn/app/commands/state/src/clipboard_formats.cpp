/*
 * Caches what the clipboard offers: a change signal or a direct call leads to Refresh, which sets
 * both flags from one read.
 */
#include <lacewyn/commands/state/clipboard_formats.h>

#include <lacewyn/appcontext.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace lacewyn {

ClipboardFormats::ClipboardFormats(QClipboard *clipboard)
    : clipboard_(clipboard ? clipboard : QGuiApplication::clipboard()) {
    if (!clipboard_)
        return;
    connect(clipboard_, &QClipboard::dataChanged, this, &ClipboardFormats::Refresh);
    // The signal tells only of later changes, so the present contents are read here.
    Refresh();
}

void ClipboardFormats::Refresh() {
    if (!clipboard_)
        return;
    ++queries_;
    const QMimeData *data = clipboard_->mimeData();
    pattern_ = data && data->hasFormat(QLatin1String(kClipboardFormat));
    image_ = data && data->hasImage();
}

} // namespace lacewyn
