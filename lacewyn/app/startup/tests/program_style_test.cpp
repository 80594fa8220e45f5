// The program's style builds tool bars without loading image format plug-ins, and their extension
// button shows the platform style's own picture.
#include "services_test_support.h"

#include <lacewyn/startup/program_style.h>
#include <platform/testing/mapped_libraries.h>

#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

// Puts a style to use in two ways: once as the application's style while tool bars are built, and
// once on its own, with its icons compared pixel by pixel against a separately created base style.
// The first check asks about libraries mapped into the whole process, so a plug-in loaded earlier
// in the same process would count as well.
TEST(ProgramStyle, ToolBarsAreBuiltWithoutImageFormatPlugins) {
    test::GuiApp();
    QApplication::setStyle(new ProgramStyle);
    QToolBar horizontal, vertical;
    vertical.setOrientation(Qt::Vertical);
    EXPECT_FALSE(platform::testing::IsMapped("/imageformats/"));
}

TEST(ProgramStyle, ExtensionButtonsShowTheBaseStylesPictures) {
    test::GuiApp();
    ProgramStyle style;
    // A second instance made by name gives icons that did not pass through ProgramStyle, so the
    // two sides of the comparison are independent.
    const std::unique_ptr<QStyle> base(QStyleFactory::create(style.baseStyle()->name()));
    for (const auto which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
        for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            // The option carries the layout direction, by which a style may choose a mirrored
            // arrow, so both directions are compared for each button.
            option.direction = direction;
            const QIcon deferred = style.standardIcon(which, &option);
            const QIcon own = base->standardIcon(which, &option);
            EXPECT_EQ(deferred.actualSize(QSize(16, 16)), own.actualSize(QSize(16, 16)));
            EXPECT_EQ(deferred.pixmap(16, 16).toImage(), own.pixmap(16, 16).toImage()) << which << direction;
            EXPECT_EQ(deferred.pixmap(16, 16, QIcon::Disabled).toImage(),
                      own.pixmap(16, 16, QIcon::Disabled).toImage());
            const QIcon copy = deferred; // shares the engine
            EXPECT_FALSE(copy.isNull());
        }
    // Every other picture is the base style's.
    EXPECT_EQ(style.standardIcon(QStyle::SP_DialogOkButton).pixmap(16, 16).toImage(),
              base->standardIcon(QStyle::SP_DialogOkButton).pixmap(16, 16).toImage());
}

} // namespace
} // namespace lacewyn
