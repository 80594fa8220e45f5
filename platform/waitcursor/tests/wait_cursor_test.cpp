/*
 * Exercises WaitCursor without an application, with a core one, within a GUI one, nested, and
 * beyond the application's end. Tests that need an application create their own and destroy it
 * before returning, because Qt allows one instance at a time. The argument variables are globals
 * since the application keeps references to them.
 */
#include <platform/waitcursor/wait_cursor.h>

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

using platform::WaitCursor;

namespace {

int argc = 1;
char name[] = "wait_cursor_test";
char *argv[] = {name, nullptr};

Qt::CursorShape OverrideShape() {
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BitmapCursor; // BitmapCursor: no override
}

TEST(WaitCursor, DoesNothingWithoutAnApplication) {
    WaitCursor wait;
    EXPECT_FALSE(wait.IsShown());
}

TEST(WaitCursor, DoesNothingInACoreApplication) {
    QCoreApplication app(argc, argv);
    WaitCursor wait;
    EXPECT_FALSE(wait.IsShown());
}

TEST(WaitCursor, ShowsForItsLifetime) {
    QGuiApplication app(argc, argv);
    {
        WaitCursor wait;
        EXPECT_TRUE(wait.IsShown());
        EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WaitCursor, NestedCursorsRestoreWhatWasThere) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        WaitCursor outer;
        {
            WaitCursor inner;
            EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
        }
        // The inner cursor popped only its own entry of Qt's override stack.
        EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(OverrideShape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WaitCursor, OutlivingTheApplicationIsHarmless) {
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    WaitCursor wait;
    EXPECT_TRUE(wait.IsShown());
    // Destroys the application first; the cursor's destructor then runs without one and must skip
    // the restore.
    app.reset();
}

} // namespace
