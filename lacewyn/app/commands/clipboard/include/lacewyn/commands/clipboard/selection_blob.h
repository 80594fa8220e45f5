#pragma once
// The one form in which chart pieces travel: the selection blob, a project stream of the
// selected cells. Copy puts it on the clipboard under the program's private format, Paste and
// the layer commands read it back into a temporary document, the library stores it as a file.
#include <QByteArray>

#include <memory>
#include <optional>

class QMimeData;
class QString;

namespace lacewyn {

class CLacewyn40Doc;

// The selection's blob; empty without a selection or a chart. Throws what the writer throws
// (ArchiveException, std::bad_alloc).
QByteArray WriteSelectionBlob(CLacewyn40Doc &doc);
// Clipboard data whose one format holds exactly these bytes (shared, not copied).
std::unique_ptr<QMimeData> SelectionMimeData(const QByteArray &blob);
// The blob on the clipboard; nothing when the clipboard does not offer the format (an offered
// blob may still be empty).
std::optional<QByteArray> ClipboardBlob();
// The piece a blob holds, as a detached document with a chart. Throws ProjectReadError when the
// bytes are not a readable project stream or hold no chart; name goes into the message.
std::unique_ptr<CLacewyn40Doc> ReadSelectionBlob(const QByteArray &blob, const QString &name);

} // namespace lacewyn
