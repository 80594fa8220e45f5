/*
 * Tests gamma editing from text to dialog, then the thumbnail's work-area events and the string
 * table. Gamma is held as whole hundredths, so 113 is shown as 1.13. The dialog writes accepted
 * edits straight into the caller's KV_MG while it is open, and its edit fields and scroll bars
 * follow one another; cancelling puts the starting values back. The tests drive the widgets by
 * signals and slider actions, without showing a window.
 */
#include "gamma_dialog.h"
#include "kvblit_strings.h"
#include "kvblit_test_support.h"

#include <QLineEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

using kvblit_test::App;

namespace {

// Shared by the callback and the test, so the test resets it before building its dialog. With a
// user value of 1 it counts the notifications.
int changes = 0;
void Changed(long user) {
    changes += int(user);
}

} // namespace

TEST(KvblitGammaText, FormatsAndParsesHundredths) {
    EXPECT_EQ(kvblit::FormatGamma(113), "1.13");
    EXPECT_EQ(kvblit::FormatGamma(50), "0.50");
    EXPECT_EQ(kvblit::FormatGamma(200), "2.00");
    EXPECT_EQ(kvblit::ParseGamma("0.5", 100), 50);
    EXPECT_EQ(kvblit::ParseGamma("1.13", 100), 113);
    // The second argument is the fallback. 3.00 would be 300 and 0.2 would be 20, both out of
    // range, so 120 is returned; text that is no number falls back likewise.
    EXPECT_EQ(kvblit::ParseGamma("3.00", 120), 120);
    EXPECT_EQ(kvblit::ParseGamma("0.2", 120), 120);
    EXPECT_EQ(kvblit::ParseGamma("abc", 77), 77);
}

TEST(KvblitGammaDialog, EditsStoreCheckedValuesAndCancelRestores) {
    App();
    KV_MG gamma(113, 100, 100);
    changes = 0;
    kvblit::GammaDialog dialog(nullptr, gamma, &Changed, nullptr, 1);
    EXPECT_EQ(dialog.edit(0)->text(), "1.13");
    // Leaving an unchanged edit keeps the value.
    emit dialog.edit(0)->editingFinished();
    EXPECT_EQ(gamma.red, 113);
    EXPECT_EQ(dialog.edit(0)->text(), "1.13");

    // setText does not emit editingFinished, so the signal is sent by hand. The rejected 3.00
    // leaves green at 100 and the field is rewritten as 1.00.
    dialog.edit(1)->setText("3.00");
    emit dialog.edit(1)->editingFinished();
    EXPECT_EQ(gamma.green, 100);
    EXPECT_EQ(dialog.edit(1)->text(), "1.00");

    dialog.edit(2)->setText("0.5");
    emit dialog.edit(2)->editingFinished();
    EXPECT_EQ(gamma.blue, 50);
    EXPECT_EQ(dialog.bar(2)->value(), 50);
    EXPECT_EQ(dialog.edit(2)->text(), "0.50");

    // A page step is 10 hundredths, so red goes from 113 to 123; the bar's maximum is 200.
    dialog.bar(0)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(gamma.red, 123);
    dialog.bar(0)->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(gamma.red, 200);
    EXPECT_EQ(dialog.edit(0)->text(), "2.00");
    EXPECT_GT(changes, 0);

    // Cancelling restores all three channels with a single notification, not one for each channel.
    const int before = changes;
    dialog.reject();
    EXPECT_EQ(gamma, KV_MG(113, 100, 100));
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(dialog.answer(), 0);
}

TEST(KvblitGammaDialog, OkAnswersWhetherTheGammaChanged) {
    App();
    KV_MG gamma;
    kvblit::GammaDialog unchanged(nullptr, gamma, nullptr, nullptr, 0);
    unchanged.accept();
    EXPECT_EQ(unchanged.answer(), 0);
    kvblit::GammaDialog changed(nullptr, gamma, nullptr, nullptr, 0);
    // A single step is one hundredth, 100 to 99. This dialog starts from the neutral gamma that
    // the unchanged one left behind, so the answer of 1 comes from this step alone.
    changed.bar(1)->triggerAction(QAbstractSlider::SliderSingleStepSub);
    changed.accept();
    EXPECT_EQ(changed.answer(), 1);
    EXPECT_EQ(gamma, KV_MG(100, 99, 100));
}

TEST(KvblitThumbnail, HandsItsWorkAreaBackWithAReference) {
    App();
    kvblit::Thumbnail thumbnail;
    thumbnail.resize(100, 60);
    KvThumbnailEvent get(KvThumbnailEvent::kGetWorkArea);
    QCoreApplication::sendEvent(&thumbnail, &get);
    EXPECT_EQ(get.answer, nullptr);
    KvThumbnailEvent set(KvThumbnailEvent::kSetWorkArea);
    set.wa = kvblit::MakeGammaPreviewPicture();
    QCoreApplication::sendEvent(&thumbnail, &set);
    QCoreApplication::sendEvent(&thumbnail, &get);
    EXPECT_EQ(get.answer, set.wa);
    // Two references are dropped: the one added for the answer and the one this test has held
    // since creating the picture. The thumbnail keeps its own, so its context still exists
    // afterwards.
    get.answer->Release();
    set.wa->Release();
    ASSERT_TRUE(thumbnail.context());
    const QImage shot = thumbnail.grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::black));
}

TEST(KvblitStrings, ResultTextsAsGiven) {
    EXPECT_EQ(kvblit::KvblitString(568),
              "This color/dithering option is supported by current video adapter.");
    EXPECT_TRUE(
        kvblit::KvblitString(573).startsWith("This color/dithering option is supported by current video "
                                             "adapter, but is SLOW."));
    EXPECT_TRUE(kvblit::KvblitString(574).endsWith("check \"Fast view\" box."));
    EXPECT_EQ(kvblit::KvblitString(527), "16.7M truecolor");
    EXPECT_EQ(kvblit::KvblitString(541), "Diaginal 1");
    EXPECT_EQ(kvblit::KvblitString(600), "");
}
