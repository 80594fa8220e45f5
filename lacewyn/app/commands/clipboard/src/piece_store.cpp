/*
 * Stores a blob as a piece file, creating its folder first and replacing an existing piece only at
 * the commit, and reports failures as PieceStoreError.
 */
#include <lacewyn/commands/clipboard/piece_store.h>

#include <platform/atomicfile/atomic_file.h>

#include <QDir>
#include <QFileInfo>

namespace lacewyn {

void StorePiece(const QByteArray &blob, const QString &path, platform::FileOps &ops) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw PieceStoreError(path.toStdString() + ": the folder cannot be created");
    try {
        platform::AtomicFile file(QFile::encodeName(path).toStdString(), "~vx", platform::CommitMode::Replace,
                                  ops);
        file.Write(std::string_view(blob.constData(), static_cast<size_t>(blob.size())));
        // Until this succeeds an existing piece keeps its content, because the blob goes to a
        // temporary file.
        file.Commit();
    } catch (const platform::AtomicFileError &error) {
        throw PieceStoreError(path.toStdString() + ": " + error.what());
    }
}

} // namespace lacewyn
