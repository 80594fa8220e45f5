#include "services_test_support.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace lacewyn::test {

QApplication &GuiApp() {
    static int argc = 1;
    static char name[] = "lacewyn_services_tests";
    static char *argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics may already be gone when the process exits.
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

QByteArray ReadAll(const QString &path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace lacewyn::test
