#pragma once
// Which libraries the test process has mapped: for tests that a feature's libraries are loaded
// only when it runs.
#include <QByteArray>
#include <QFile>

namespace platform::testing {

// Whether a mapped file's path holds name ("libtiff.so", "/imageformats/").
inline bool IsMapped(const char *name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace platform::testing
