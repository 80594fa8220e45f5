/*
 * Checks the skinned message box from its pure layout arithmetic up to the real window, and then
 * the program's choice between it and the standard box. The layout tests compare fixed numbers,
 * and the geometry test uses the same layout functions to predict where a shown box puts its
 * buttons. Tests that run a box modally queue their click or key press beforehand, because exec
 * does not return until the box is answered.
 */
#include "services_test_support.h"

#include <lacewyn/services/kv_message_box.h>
#include <lacewyn/services/program_context.h>

#include "testing/test_appcontext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace lacewyn {
namespace {

// The width is the larger of the text and four buttons, plus 32 for margins and 48 if there is an
// icon: 4 * 75 + 32 + 48 = 380 in the first case and 400 + 32 + 48 = 480 in the last. The height
// is the text's plus 96, with the buttons 48 below the text's height. Buttons are centred in equal
// shares of the width: 480 / 3 = 160, and (160 - 75) / 2 gives 42, then 202 and 362.
TEST(KvMessageBoxLayoutTest, PlacesTextIconAndButtons) {
    struct Case {
        QSize text;
        unsigned style;
        QSize client;
        int textLeft;
        std::vector<std::pair<int, int>> buttonsX; // id, left
        int buttonsY;
    } const cases[] = {
        {{0, 0}, MB_OK, {380, 96}, 64, {{IDOK, 152}}, 48},
        {{120, 16}, MB_YESNO | MB_ICONQUESTION, {332, 112}, 16, {{IDYES, 45}, {IDNO, 211}}, 64},
        {{400, 48},
         MB_YESNOCANCEL | MB_ICONHAND,
         {480, 144},
         64,
         {{IDYES, 42}, {IDNO, 202}, {IDCANCEL, 362}},
         96},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        const KvMessageBoxLayout layout = LayoutKvMessageBox(c.text, {75, 24}, c.style);
        EXPECT_EQ(layout.client, c.client);
        EXPECT_EQ(layout.textOrigin, QPoint(c.textLeft, 16));
        ASSERT_EQ(layout.buttons.size(), c.buttonsX.size());
        for (size_t i = 0; i < c.buttonsX.size(); ++i) {
            EXPECT_EQ(layout.buttons[i].first, c.buttonsX[i].first);
            EXPECT_EQ(layout.buttons[i].second, QRect(c.buttonsX[i].second, c.buttonsY, 75, 24));
        }
    }
}

TEST(KvMessageBoxLayoutTest, StandardIconPairingAndOfferedSets) {
    // A style without icon bits still gets the information icon, unlike in the standard box.
    EXPECT_EQ(KvMessageBoxIcon(0), QStyle::SP_MessageBoxInformation);
    EXPECT_EQ(KvMessageBoxIcon(MB_ICONHAND), QStyle::SP_MessageBoxCritical);
    EXPECT_EQ(KvMessageBoxIcon(MB_ICONEXCLAMATION), QStyle::SP_MessageBoxWarning);
    EXPECT_FALSE(KvMessageBoxIcon(MB_ICONQUESTION));
    EXPECT_FALSE(KvMessageBoxIcon(MB_ICONASTERISK));
    for (const unsigned set : {MB_OK, MB_YESNOCANCEL, MB_YESNO})
        EXPECT_TRUE(KvMessageBoxHasButtonSet(set | MB_ICONHAND));
    // For these sets ProgramContext::KvMessageBox falls back to the standard box.
    for (const unsigned set : {MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_RETRYCANCEL})
        EXPECT_FALSE(KvMessageBoxHasButtonSet(set));
}

TEST(KvMessageBoxLayoutTest, TextMeasuresLinesOnly) {
    // Font metrics need a running GUI application.
    test::GuiApp();
    const QFont font = KvMessageFont();
    const QFontMetrics metrics(font);
    EXPECT_EQ(MeasureKvMessageText("", font), QSize(0, 0));
    const QSize one = MeasureKvMessageText("Please select a region first!  ", font);
    const QSize three = MeasureKvMessageText("A\nBB\nCCC", font);
    EXPECT_EQ(one.height(), metrics.height());
    // Three lines are exactly three line heights, with no extra spacing between them, and the
    // width is that of the widest line.
    EXPECT_EQ(three.height(), 3 * metrics.height());
    EXPECT_EQ(three.width(), metrics.horizontalAdvance("CCC"));
}

class KvMessageBoxTest : public ::testing::Test {
protected:
    // context_ is declared before current_, which is built on it, so it is also destroyed after
    // it.
    KvMessageBoxTest() : context_(kSkinnedLook), current_(context_) { test::GuiApp(); }
    TestAppContext context_;
    ScopedApp current_;
};

TEST_F(KvMessageBoxTest, ShownGeometryFollowsTheLayout) {
    const QString texts[] = {"", "One line", "One\nTwo\nThree",
                             "A long single line that is much wider than four of the box's buttons together"};
    const unsigned styles[] = {MB_OK, MB_YESNOCANCEL | MB_ICONEXCLAMATION, MB_YESNO | MB_ICONQUESTION};
    for (const QString &text : texts) {
        for (const unsigned style : styles) {
            SCOPED_TRACE(text.toStdString() + " " + std::to_string(style));
            CKvMessageBox box;
            box.SetText(text);
            box.SetStyle(style);
            box.show();
            QApplication::processEvents();
            // The real button size is used for the prediction, because it need not be the 75 by 24
            // of the layout test.
            const QSize button = box.Button(IDOK).size();
            const KvMessageBoxLayout expected =
                LayoutKvMessageBox(MeasureKvMessageText(text, KvMessageFont()), button, style);
            EXPECT_EQ(box.size(), expected.client);
            // Counting the visible buttons catches one that is shown but not part of the layout,
            // which the loop below would miss.
            int visible = 0;
            for (const int id : {IDYES, IDOK, IDNO, IDCANCEL})
                visible += box.Button(id).isVisible();
            EXPECT_EQ(visible, static_cast<int>(expected.buttons.size()));
            for (const auto &[id, place] : expected.buttons) {
                EXPECT_TRUE(box.Button(id).isVisible()) << id;
                EXPECT_EQ(box.Button(id).geometry(), place) << id;
            }
            // Only the long text passes 60 characters. It must make the box wider than the
            // four-button minimum, which shows that the text set the width.
            if (text.size() > 60) {
                EXPECT_GT(box.width(), 4 * button.width() + 32 + 48);
            }
        }
    }
}

int RunBox(unsigned style, std::function<void(CKvMessageBox &)> action) {
    // The timer cannot fire before exec runs the event loop, and by then the box is the active
    // modal widget. The action is copied into the lambda, so it does not depend on the caller's
    // object.
    QTimer::singleShot(0, [action] {
        if (auto *box = qobject_cast<CKvMessageBox *>(QApplication::activeModalWidget()))
            action(*box);
    });
    CKvMessageBox box;
    box.SetText("Your stitchwork will be reconverted!\nAll edits will be lost!\nContinue?");
    box.SetStyle(style);
    return box.exec();
}

TEST_F(KvMessageBoxTest, ButtonsAndEscapeAnswer) {
    EXPECT_EQ(RunBox(MB_YESNO, [](CKvMessageBox &box) { box.Button(IDYES).click(); }), IDYES);
    EXPECT_EQ(RunBox(MB_YESNOCANCEL, [](CKvMessageBox &box) { box.Button(IDNO).click(); }), IDNO);
    EXPECT_EQ(RunBox(MB_OK, [](CKvMessageBox &box) { box.Button(IDOK).click(); }), IDOK);
    // Escape answers IDCANCEL although a Yes/No box has no Cancel button.
    EXPECT_EQ(RunBox(MB_YESNO,
                     [](CKvMessageBox &box) {
                         QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                         QApplication::sendEvent(&box, &escape);
                     }),
              IDCANCEL);
}

// Which kind of box the program shows for a look and a style.
TEST(ProgramKvMessageBoxTest, LookAndButtonSetChooseTheBox) {
    test::GuiApp();
    // LoadResources is not called, so the strings come from the built-in table; the choice of box
    // needs only the options and the style.
    ProgramContext context(QCoreApplication::applicationFilePath());
    const ScopedApp current(context);
    struct Case {
        int look;
        unsigned style;
        bool skinned;
    } const cases[] = {
        {kStandardLook, MB_YESNO, false},
        {kSkinnedLook, MB_YESNO, true},
        {kSkinnedLook, MB_OKCANCEL, false},
    };
    for (const Case &c : cases) {
        context.Options().winInterface = c.look;
        bool skinned = false;
        // KvMessageBox below does not return until the box closes, so the locals captured by
        // reference are still alive when this runs.
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            skinned = qobject_cast<CKvMessageBox *>(box) != nullptr;
            // The kind of box is noted before Escape closes it. The answer is of no interest here
            // and is dropped.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        });
        context.KvMessageBox("Continue?", c.style);
        EXPECT_EQ(skinned, c.skinned) << c.look << " " << c.style;
    }
}

} // namespace
} // namespace lacewyn
