/*
 * Checks the version text on its own and then as the shown dialog displays it, including a second
 * show, which must find the pattern still usable.
 */
#include "dialogs_test_support.h"

#include <lacewyn/dialogs/about_dlg.h>

#include <QLabel>

#include <gtest/gtest.h>

namespace lacewyn::test {
namespace {

TEST(AboutDlg, VersionTextHoldsFourNumbers) {
    EXPECT_EQ(AboutVersionText(QStringLiteral("Lacewyn Version %d.%d.%d.%d"), {4, 5, 0, 5126}),
              QStringLiteral("Lacewyn Version 4.5.0.5126"));
}

TEST(AboutDlg, ShowsTheBuildsVersion) {
    DialogsContext app;
    CAboutDlg dlg;
    dlg.show();
    // The expected text is built from the build's own numbers, so a new patch or tweak needs no
    // edit here, while a new major or minor number does.
    const auto [major, minor, patch, tweak] = BuildVersionNumbers();
    EXPECT_EQ(major, 4);
    EXPECT_EQ(minor, 5);
    EXPECT_EQ(dlg.VersionLabel().text(),
              QStringLiteral("Lacewyn Version %1.%2.%3.%4").arg(major).arg(minor).arg(patch).arg(tweak));
    // Showing again keeps the text rather than formatting it twice.
    dlg.hide();
    dlg.show();
    EXPECT_TRUE(dlg.VersionLabel().text().startsWith(QStringLiteral("Lacewyn Version 4.5.")));
    // Empty build settings hide their lines.
    EXPECT_EQ(dlg.NoticeLabel().isVisible(), !dlg.NoticeLabel().text().isEmpty());
    EXPECT_EQ(dlg.WebAddressLabel().isVisible(), !dlg.WebAddressLabel().text().isEmpty());
}

} // namespace
} // namespace lacewyn::test
