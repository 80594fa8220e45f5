#pragma once
// The photos the picture benchmarks use by default (plasma-workspace-wallpapers): the largest
// wallpaper JPEG installed, and a 2560 x 1600 baseline one; an empty path when there is none.
#include <QDirIterator>
#include <QFileInfo>
#include <QString>

inline QString BaselineWallpaper() {
    const QString path = QStringLiteral("/usr/share/wallpapers/Path/contents/images/2560x1600.jpg");
    return QFileInfo::exists(path) ? path : QString();
}

inline QString LargestWallpaper() {
    QString best;
    qint64 bestSize = 0;
    QDirIterator it("/usr/share/wallpapers", {"*.jpg", "*.jpeg"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.size() > bestSize) {
            best = info.filePath();
            bestSize = info.size();
        }
    }
    return best;
}
