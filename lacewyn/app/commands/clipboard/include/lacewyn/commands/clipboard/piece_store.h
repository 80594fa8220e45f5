#pragma once
// Writes a stored piece: the category folder is made when missing and the file is replaced
// atomically, so a failed write leaves an existing piece as it was and no partial file behind.
#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace platform {
class FileOps;
}

namespace lacewyn {

class PieceStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws PieceStoreError naming the path and the reason.
void StorePiece(const QByteArray &blob, const QString &path, platform::FileOps &ops);

} // namespace lacewyn
