#pragma once
// The photo the picture benchmarks use by default: the largest wallpaper JPEG installed
// (plasma-workspace-wallpapers), or an empty path when there is none.
#include <QDirIterator>
#include <QFileInfo>
#include <QString>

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
