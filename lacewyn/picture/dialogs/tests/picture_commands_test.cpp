/*
 * Runs the picture commands from start to finish, with their modal dialogs. Each command blocks
 * until its dialog closes, so a test first queues the answer with WhenDialogOpens and then calls
 * the command. A cancelled dialog must yield null, and a confirmed one a new work area that the
 * test owns through OwnedWorkArea. Settings and shown messages live in the context shared by all
 * tests, so tests write the settings they rely on and compare message counts.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QSpinBox>

#include <lacewyn/picture/dialogs/adjust_dialogs.h>
#include <lacewyn/picture/dialogs/picture_commands.h>
#include <lacewyn/picture/wa_create.h>

#include "dialog_test_support.h"

namespace lacewyn {
namespace {

// Every pixel encodes its position: red is x × 10 and blue is y, with green fixed at 100, so a
// test can tell where a pixel came from.
OwnedWorkArea Picture(int w, int h) {
    OwnedWorkArea picture(NewWorkArea(int(WA_RGB), w, h, nullptr));
    auto access = picture->GetAccess();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            access->SetPixel(x, y, static_cast<unsigned short>(x * 10), 100, static_cast<unsigned short>(y));
    return picture;
}

unsigned short Red(const KvWA2000::WA &wa, int x, int y) {
    unsigned short r = 0, g = 0, b = 0;
    wa.GetReadAccess()->GetPixel(x, y, &r, &g, &b);
    return r;
}

TEST(PictureCommands, RotateByAHalfTurnAsksNoColour) {
    OwnedWorkArea picture = Picture(4, 3);
    WhenDialogOpens([](QDialog &dialog) {
        Control<QSpinBox>(dialog, 1112)->setValue(180);
        dialog.accept();
    });
    OwnedWorkArea result(RotateByDegreeWA(picture.get()));
    ASSERT_TRUE(result);
    // A half turn brings pixel (3, 2) to the origin, and its red is 3 × 10 = 30.
    EXPECT_EQ(Red(*result, 0, 0), 30);
}

TEST(PictureCommands, CancelledColourQuestionCancelsTheRotation) {
    OwnedWorkArea picture = Picture(4, 3);
    WhenDialogOpens([](QDialog &dialog) {
        Control<QSpinBox>(dialog, 1112)->setValue(45);
        // Queued before accept(), because the colour question opens only after the angle dialog
        // has closed, inside the same RotateByDegreeWA call.
        WhenDialogOpens([](QDialog &colour) {
            EXPECT_EQ(colour.windowTitle(), QStringLiteral("Background color for Rotate"));
            colour.reject();
        });
        dialog.accept();
    });
    EXPECT_EQ(RotateByDegreeWA(picture.get()), nullptr);
}

TEST(PictureCommands, CancelledDialogsChangeNothing) {
    OwnedWorkArea picture = Picture(4, 3);
    WhenDialogOpens([](QDialog &dialog) { dialog.reject(); });
    EXPECT_EQ(ResizeWA(picture.get()), nullptr);
    WhenDialogOpens([](QDialog &dialog) { dialog.reject(); });
    EXPECT_EQ(PosterizeWA(picture.get(), nullptr, nullptr), nullptr);
}

TEST(PictureCommands, ResizeUsesTheDialogsSize) {
    OwnedWorkArea picture = Picture(40, 30);
    WhenDialogOpens([](QDialog &dialog) {
        Control<QSpinBox>(dialog, 1018)->setValue(20);
        dialog.accept();
    });
    OwnedWorkArea result(ResizeWA(picture.get()));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetW(), 20);
    // Only the width is set; the kept aspect gives 20 × 30 / 40 = 15.
    EXPECT_EQ(result->GetH(), 15);
}

TEST(PictureCommands, PosterizeAppliesTheDialogsTables) {
    OwnedWorkArea picture = Picture(4, 3);
    WhenDialogOpens([](QDialog &dialog) { dialog.accept(); });
    OwnedWorkArea result(PosterizeWA(picture.get(), nullptr, nullptr));
    ASSERT_TRUE(result);
    // The dialog is accepted untouched, so its initial tables apply: red 30 falls into the lowest
    // step and becomes 0, while green 100 becomes 64.
    EXPECT_EQ(Red(*result, 3, 0), 0);
    unsigned short r = 0, g = 0, b = 0;
    result->GetReadAccess()->GetPixel(0, 0, &r, &g, &b);
    EXPECT_EQ(g, 64);
    EXPECT_EQ(App().ColorCorrection(), nullptr);
}

TEST(PictureCommands, CropWithoutSelectionAsksForOne) {
    OwnedWorkArea picture = Picture(4, 3);
    // Earlier tests may have left messages in the shared context, so only the increase counts.
    const size_t before = TestApp().ShownMessages().size();
    EXPECT_EQ(CropWA(picture.get(), nullptr), nullptr);
    ASSERT_EQ(TestApp().ShownMessages().size(), before + 1);
}

TEST(PictureCommands, ColourCountIsStoredOnlyAfterOk) {
    OwnedWorkArea picture = Picture(4, 3);
    Profile &profile = TestApp().Settings();
    // A known starting value that differs from the 8 entered below, so an unwanted store after
    // Cancel would show.
    profile.WriteProfileInt("REDUCECOLORS", "NUMCOLORS", 40);
    WhenDialogOpens([](QDialog &dialog) {
        Control<QSpinBox>(dialog, 1157)->setValue(8);
        dialog.reject();
    });
    EXPECT_EQ(ReduceColorsWA(picture.get(), nullptr), nullptr);
    EXPECT_EQ(profile.GetProfileInt("REDUCECOLORS", "NUMCOLORS", 0), 40);
    WhenDialogOpens([](QDialog &dialog) {
        Control<QSpinBox>(dialog, 1157)->setValue(8);
        dialog.accept();
    });
    OwnedWorkArea result(ReduceColorsWA(picture.get(), nullptr));
    ASSERT_TRUE(result);
    EXPECT_EQ(profile.GetProfileInt("REDUCECOLORS", "NUMCOLORS", 0), 8);
}

TEST(PictureCommands, OutOfRangeColourCountsFromTheProfileAreClamped) {
    OwnedWorkArea picture = Picture(4, 3);
    // One stored value above the range and one below it: 999 must appear as 256 and -5 as 2.
    for (const auto &[stored, shown] : {std::pair{999, 256}, std::pair{-5, 2}}) {
        TestApp().Settings().WriteProfileInt("REDUCECOLORS", "NUMCOLORS", stored);
        // Zero lies outside 2..256, so the check below fails if the dialog never opened.
        int seen = 0;
        WhenDialogOpens([&seen](QDialog &dialog) {
            seen = Control<QSpinBox>(dialog, 1157)->value();
            // Cancelling is enough here, since the clamping has to happen before the dialog shows
            // the count.
            dialog.reject();
        });
        EXPECT_EQ(ReduceColorsWA(picture.get(), nullptr), nullptr);
        EXPECT_EQ(seen, shown);
    }
}

} // namespace
} // namespace lacewyn
