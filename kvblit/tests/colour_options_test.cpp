/*
 * Tests the colour options dialog and the rules behind it as a 32-bit true-colour display would
 * answer them. The callbacks pass the dialog's questions to the real option rules and count its
 * Apply calls. Each dialog works directly on the options object it is given, so the tests drive
 * its controls and then read that object. App() runs first because Qt cannot create a widget
 * without an application object.
 */
#include "colour_options_dialog.h"
#include "display_caps.h"
#include "kvblit_strings.h"
#include "kvblit_test_support.h"
#include "option_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <kvwa/work_area.h>

using kvblit_test::App;

namespace {

// The questions of a 32-bit true-colour display.
const kvblit::DisplayCaps kTrueColour{false, 32, 0, 0};
// Shared by all tests, so a test that checks it sets it to 0 first.
int applies = 0;
int IsSlow(long, int type, const KV_CDOPT &o) {
    return kvblit::FastDrawAllowed(kTrueColour, type, o);
}
int IsAvailable(long, int type, const KV_CDOPT &o, int &supported) {
    return kvblit::OptionAvailable(kTrueColour, type, o, supported);
}
void Apply(long) {
    ++applies;
}

kvblit::ColourOptionCallbacks TrueColourCalls() {
    return {&IsSlow, &IsAvailable, &Apply, nullptr, 0};
}

int LineOf(const kvblit::ColourOptionsDialog &d, int entry) {
    const auto &e = d.depthEntries();
    return int(std::find(e.begin(), e.end(), entry) - e.begin());
}

constexpr int kTrueColourEntry = 15, kOptimisedEntry = 12, kGrey32Entry = 7;

} // namespace

// Entry 0 appears only for WA_1BIT, 5 only for WA_4BIT and 11 only for WA_8BIT; the true-colour
// type has none of the three.
TEST(KvblitColourOptions, DepthListsFollowTheWorkAreaType) {
    const struct {
        int type;
        std::vector<int> expected;
    } cases[] = {
        // Image-palette entries only where the work area's own palette has that size.
        {WA_RGB, {1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15}},
        {WA_1BIT, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15}},
        {WA_4BIT, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15}},
        {WA_8BIT, {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kvblit::ValidDepthEntries(c.type), c.expected) << c.type;
}

TEST(KvblitColourOptions, VerdictsCoverEveryCombination) {
    using kvblit::ResultIcon;
    // An unavailable option fails whatever else holds. For the available ones the fast view
    // setting selects the text only in the slow rows: 573 or 574 when supported, 571 or 572 when
    // not.
    const struct {
        int available, supported, slow;
        bool fastView;
        ResultIcon icon;
        int text;
    } cases[] = {
        {0, 1, 0, false, ResultIcon::Fail, 570},      {1, 1, 0, false, ResultIcon::Ok, 568},
        {1, 1, 1, true, ResultIcon::Attention, 573},  {1, 1, 1, false, ResultIcon::Attention, 574},
        {1, 0, 0, true, ResultIcon::Attention, 569},  {1, 0, 1, true, ResultIcon::Attention, 571},
        {1, 0, 1, false, ResultIcon::Attention, 572},
    };
    for (const auto &c : cases) {
        const auto v = kvblit::JudgeOption(c.available, c.supported, c.slow, c.fastView);
        EXPECT_EQ(v.icon, c.icon);
        EXPECT_EQ(v.textId, c.text);
    }
}

TEST(KvblitColourOptionsDialog, TrueColourAndOptimisedResultsOnATrueColourDisplay) {
    App();
    KV_CDOPTFV options(1, 0, 16777216, 1, 0);
    kvblit::ColourOptionsDialog dialog(nullptr, WA_RGB, options, TrueColourCalls());
    EXPECT_EQ(dialog.depthBox()->currentText(), "16.7M truecolor");
    EXPECT_EQ(dialog.resultText(), kvblit::KvblitString(568));
    EXPECT_EQ(dialog.resultIcon(), kvblit::ResultIcon::Ok);
    // A fixed depth has no count to edit; the field opens up once the optimised entry is chosen
    // below.
    EXPECT_FALSE(dialog.countEdit()->isEnabled());

    // QComboBox emits activated only for a user's choice, so the test emits it with the line the
    // user would have picked.
    emit dialog.depthBox()->activated(LineOf(dialog, kOptimisedEntry));
    // An entry remembers its last count, so the expected value is asked for rather than written as
    // a number.
    EXPECT_EQ(options.colours, kvblit::LastDepthCount(kOptimisedEntry));
    EXPECT_EQ(options.paletteKind(), 7);
    EXPECT_TRUE(dialog.countEdit()->isEnabled());
    EXPECT_TRUE(dialog.fastViewBox()->isEnabled());
    EXPECT_EQ(dialog.resultText(), kvblit::KvblitString(574));
    EXPECT_EQ(dialog.resultIcon(), kvblit::ResultIcon::Attention);
    // Nothing else changes here, so the different result text comes from fast view alone.
    dialog.fastViewBox()->setChecked(true);
    EXPECT_EQ(options.fastView, 1);
    EXPECT_EQ(dialog.resultText(), kvblit::KvblitString(573));
}

TEST(KvblitColourOptionsDialog, CountEditKeepsOnlyCountsInRange) {
    App();
    KV_CDOPTFV options(1, 0, 100, 15, 0);
    kvblit::ColourOptionsDialog dialog(nullptr, WA_RGB, options, TrueColourCalls());
    EXPECT_EQ(dialog.depthBox()->currentText(), "Optimized palette");
    EXPECT_EQ(dialog.ditherBox()->currentText(), "Error diffusion");
    // One count above the range, one below it and one that is no number. Each must leave the
    // options alone and put 100 back into the field.
    for (const char *bad : {"300", "8", "many"}) {
        dialog.countEdit()->setText(QString::fromLatin1(bad));
        // Setting the text from code does not count as finished editing, so the step that takes
        // over the value is called directly.
        dialog.CountFinished();
        EXPECT_EQ(options.colours, 100u) << bad;
        EXPECT_EQ(dialog.countEdit()->text(), "100");
    }
    dialog.countEdit()->setText("64");
    dialog.CountFinished();
    EXPECT_EQ(options.colours, 64u);
    // The entry remembers its count when it is chosen again.
    emit dialog.depthBox()->activated(LineOf(dialog, kTrueColourEntry));
    emit dialog.depthBox()->activated(LineOf(dialog, kOptimisedEntry));
    EXPECT_EQ(options.colours, 64u);
    // The detour through true colour must bring back the dithering as well as the count.
    EXPECT_EQ(options.ditherMethod(), 1);
}

TEST(KvblitColourOptionsDialog, ErrorDiffusionOnThirtyTwoGreysBecomesBayer) {
    App();
    KV_CDOPTFV options(0, 0, 32, 0, 1);
    kvblit::ColourOptionsDialog dialog(nullptr, WA_RGB, options, TrueColourCalls());
    EXPECT_EQ(dialog.depthBox()->currentText(), kvblit::KvblitString(512 + kGrey32Entry));
    emit dialog.ditherBox()->activated(1);
    EXPECT_EQ(options.ditherMethod(), 2);
}

TEST(KvblitColourOptionsDialog, OptionsOfNoEntryAdoptTheLastEntry) {
    App();
    KV_CDOPTFV options(0, 1, 7, 3, 1); // image palette of a true-colour picture: no entry
    kvblit::ColourOptionsDialog dialog(nullptr, WA_RGB, options, TrueColourCalls());
    EXPECT_EQ(dialog.depthBox()->currentText(), "16.7M truecolor");
    // The dialog rewrites the caller's options while it is being built. The conversion to KV_CDOPT
    // leaves fastView out of the comparison.
    EXPECT_EQ(KV_CDOPT(options), KV_CDOPT(1, 0, 16777216, 1));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
}

TEST(KvblitColourOptionsDialog, CancelAlwaysRestoresAndAppliesOnlyWhatWasApplied) {
    App();
    const KV_CDOPTFV initial(1, 0, 16777216, 1, 0);
    {
        // Declared before the dialog, which writes to it, so that it is destroyed after the
        // dialog.
        KV_CDOPTFV options = initial;
        applies = 0;
        kvblit::ColourOptionsDialog dialog(nullptr, WA_RGB, options, TrueColourCalls());
        emit dialog.depthBox()->activated(LineOf(dialog, kOptimisedEntry));
        // The change was never applied, so cancelling restores the options without calling Apply.
        dialog.reject();
        EXPECT_EQ(options, initial);
        EXPECT_EQ(applies, 0);
    }
    {
        KV_CDOPTFV options = initial;
        applies = 0;
        kvblit::ColourOptionsDialog dialog(nullptr, WA_RGB, options, TrueColourCalls());
        emit dialog.depthBox()->activated(LineOf(dialog, kOptimisedEntry));
        dialog.applyButton()->click();
        dialog.applyButton()->click(); // nothing new to apply
        EXPECT_EQ(applies, 1);
        // The change had been applied, so cancelling must restore the options and apply them once
        // more, which brings the count from 1 to 2.
        dialog.reject();
        EXPECT_EQ(options, initial);
        EXPECT_EQ(applies, 2);
    }
    {
        KV_CDOPTFV options = initial;
        applies = 0;
        kvblit::ColourOptionsDialog dialog(nullptr, WA_RGB, options, TrueColourCalls());
        emit dialog.depthBox()->activated(LineOf(dialog, kOptimisedEntry));
        // Accepting applies a change that is still pending, without the Apply button.
        dialog.accept();
        EXPECT_EQ(options.paletteKind(), 7);
        EXPECT_EQ(applies, 1);
    }
}
