// The libraries only the update check and TIFF tags need are mapped at their first use, not at
// the start, and the features work once they are; a missing module fails its feature cleanly.
#include "shellnet_test_support.h"

#include <lacewyn/shellutil/image_metadata.h>
#include <lacewyn/shellutil/side_module.h>
#include <lacewyn/update/update_checker.h>
#include <lacewyn/update/update_fetch.h>
#include <platform/testing/mapped_libraries.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

namespace lacewyn {
namespace {

using platform::testing::IsMapped;

TEST(SideModule, NetworkAndTiffLibrariesAreMappedOnlyOnceTheirFeatureRuns) {
    test::GuiApp();
    const QString convert = QStandardPaths::findExecutable("convert");
    const QString tiffset = QStandardPaths::findExecutable("tiffset");
    if (convert.isEmpty() || tiffset.isEmpty())
        GTEST_SKIP() << "ImageMagick and libtiff-tools are needed";
    // This test program links what the program links.
    ASSERT_FALSE(IsMapped("libtiff.so"));
    ASSERT_FALSE(IsMapped("libQt6Network.so"));

    QTemporaryDir dir;
    const QString tif = dir.filePath("scan.tif");
    ASSERT_EQ(QProcess::execute(convert, {"-size", "2x2", "xc:blue", "-compress", "none", tif}), 0);
    ASSERT_EQ(QProcess::execute(tiffset, {"-s", "270", "Lake at dusk", tif}), 0);
    EXPECT_EQ(GetImageDescription(tif).toStdString(), "Lake at dusk");
    EXPECT_TRUE(IsMapped("libtiff.so"));
    EXPECT_FALSE(IsMapped("libQt6Network.so"));

    // Nothing listens on port 1: the check loads the network, asks and fails like any refused one.
    const std::atomic<bool> abort{false};
    EXPECT_FALSE(FetchUpdateReply(
        {QStringLiteral("127.0.0.1:1"), QStringLiteral("Lacewyn"), QStringLiteral("4.0"), 2000, 3000},
        abort));
    EXPECT_TRUE(IsMapped("libQt6Network.so"));
    (void)SystemReportsConnection();
}

TEST(SideModule, AnUnusableUpdateAddressLoadsNoNetwork) {
    const std::atomic<bool> abort{false};
    EXPECT_FALSE(FetchUpdateReply(
        {QStringLiteral("not a host"), QStringLiteral("Lacewyn"), QStringLiteral("4.0")}, abort));
    EXPECT_FALSE(IsMapped("libQt6Network.so"));
}

TEST(SideModule, AMissingModuleOrFunctionAnswersNullAndStaysUnloaded) {
    SideModule missing("lacewyn_no_such_module.so");
    EXPECT_EQ(missing.Get<int()>("Anything"), nullptr);
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(missing.Get<int()>("Anything"), nullptr);
    EXPECT_TRUE(missing.Path().ends_with("/lacewyn_no_such_module.so"));

    SideModule tiffTags("lacewyn_tiff_tags.so");
    EXPECT_EQ(tiffTags.Get<int()>("NoSuchExport"), nullptr);
    EXPECT_TRUE(tiffTags.IsLoaded());
    // A symbol of a library the module depends on is not the module's.
    EXPECT_EQ(tiffTags.Get<int()>("TIFFOpen"), nullptr);
}

} // namespace
} // namespace lacewyn
