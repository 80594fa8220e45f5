/*
 * Loads a stored project as a separate document and hands out its two planes and back stitches as
 * a pattern; a null result from ReadStoredPiece must be ruled out before PiecePattern is called.
 */
#include "project_pieces.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/document/project/project_file.h>

#include <QFile>
#include <QFileInfo>

#include <new>

namespace lacewyn {

std::unique_ptr<CLacewyn40Doc> ReadStoredPiece(const QString &path, DocumentUi &ui) {
    QString problem;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            problem = QStringLiteral("Cannot open \"%1\": %2").arg(path, file.errorString());
        } else {
            auto piece = LoadDetachedProject(file, QFileInfo(path).fileName());
            // A project lacking either plane is refused here, so a returned piece has both.
            if (piece && piece->StitchImage() && piece->SecondPlane())
                return piece;
            problem = QStringLiteral("\"%1\" holds no chart.").arg(path);
        }
    } catch (const std::bad_alloc &) {
        problem = QStringLiteral("Not enough memory to read \"%1\".").arg(path);
    } catch (const std::exception &e) {
        problem = QString::fromLocal8Bit(e.what());
    }
    ui.MessageBoxText(problem, MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
}

PatternParts PiecePattern(const CLacewyn40Doc &piece) {
    // The result points into piece, which must outlive it.
    return PatternParts{piece.StitchImage(), piece.SecondPlane(), &piece.m_backStitches};
}

} // namespace lacewyn
