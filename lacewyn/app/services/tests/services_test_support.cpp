/*
 * Gives the service tests their shared application object and whole-file reading and writing that
 * report failures through GoogleTest.
 */
#include "services_test_support.h"

#include <platform/testing/test_application.h>

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace lacewyn::test {

QApplication &GuiApp() {
    platform::testing::EnsureApplication<QApplication>("lacewyn_services_tests");
    return *qApp;
}

QByteArray ReadAll(const QString &path) {
    QFile file(path);
    // ASSERT_TRUE needs a void function, so a failure is recorded here and an empty array
    // returned.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace lacewyn::test
