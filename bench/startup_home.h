#pragma once
// The start-up benchmarks' own home: never the user's profile, data or caches.
#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

// Points HOME and the XDG folders into home.
inline void UseTemporaryHome(const QTemporaryDir &home) {
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = home.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        qputenv(name, folder.toLocal8Bit());
    }
    qputenv("HOME", home.path().toLocal8Bit());
}

// Where the program keeps its profile.
inline QString ProfilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Korvane Imaging/Korvane Lacewyn 4.5.ini");
}
