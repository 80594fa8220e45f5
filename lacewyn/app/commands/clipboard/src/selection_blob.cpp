/*
 * Converts between a selection, its project bytes and the private clipboard format. Writing yields
 * an empty array when the selection covers no chart cells; reading builds a detached document and
 * throws if the bytes hold no chart.
 */
#include <lacewyn/commands/clipboard/selection_blob.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/project/project_file.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace lacewyn {

namespace {

QString ClipboardFormat() {
    return QString::fromLatin1(kClipboardFormat);
}

} // namespace

QByteArray WriteSelectionBlob(CLacewyn40Doc &doc) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    doc.WriteSelectionAsProject(buffer);
    buffer.close();
    return bytes;
}

std::unique_ptr<QMimeData> SelectionMimeData(const QByteArray &blob) {
    auto data = std::make_unique<QMimeData>();
    data->setData(ClipboardFormat(), blob);
    return data;
}

// No value means the format is absent, which Paste ignores silently. A present but empty blob is
// returned as such and fails later in ReadSelectionBlob with a message.
std::optional<QByteArray> ClipboardBlob() {
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(ClipboardFormat()))
        return std::nullopt;
    return data->data(ClipboardFormat());
}

std::unique_ptr<CLacewyn40Doc> ReadSelectionBlob(const QByteArray &blob, const QString &name) {
    QByteArray bytes = blob;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<CLacewyn40Doc> piece = LoadDetachedProject(buffer, name);
    // Callers use the piece without further tests, so both planes are required here.
    if (!piece->m_pStitchImage || !piece->m_pSecondPlane)
        throw ProjectReadError(name, "it holds no chart");
    return piece;
}

} // namespace lacewyn
