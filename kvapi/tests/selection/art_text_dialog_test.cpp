/*
 * Drives the modal dialog that a click with the Area_NewText tool opens. Each test queues a
 * callback before it clicks; the callback runs inside the dialog's own event loop, fills in the
 * controls and presses a button. Once the click returns, the test looks at the window's selection
 * to see what the dialog left behind.
 */
#include "selection_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace kvapi::testing {
namespace {

class ArtTextDialog : public SelectionFixture {
protected:
    void SetUp() override {
        SelectionFixture::SetUp();
        ASSERT_EQ(VXSetActiveSelection(Site(), "Area_NewText"), 1);
    }
    // Clicks the window and, once the "Text" dialog runs, acts on it.
    void ClickWithDialog(const std::function<void(QWidget &)> &act) {
        bool seen = false;
        // Has to be queued before the click, because the click doesn't return until the dialog
        // closes. The lambda holds references to locals, which is fine while it runs during that
        // click.
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            // Inside the lambda a failed ASSERT leaves only the lambda, so `seen` stays false and
            // the check after the click fails too.
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Text");
            seen = true;
            act(*dialog);
        });
        Click({40, 100});
        EXPECT_TRUE(seen);
    }
    // Controls carry their numeric id as object name. An id that is missing or belongs to another
    // widget type gives null.
    template <typename Widget> static Widget *Control(QWidget &dialog, int id) {
        return dialog.findChild<Widget *>(QString::number(id));
    }
    static void Press(QWidget &dialog, int id) { Control<QPushButton>(dialog, id)->click(); }
};

TEST_F(ArtTextDialog, TypingUpdatesTheSampleAndOkSelectsTheText) {
    ClickWithDialog([](QWidget &dialog) {
        QLineEdit *text = Control<QLineEdit>(dialog, 1600);
        QLabel *sample = Control<QLabel>(dialog, 1092);
        ASSERT_NE(text, nullptr);
        ASSERT_NE(sample, nullptr);
        for (const char *typed : {"W", "Wa", "Wave"}) {
            text->setText(typed);
            EXPECT_EQ(sample->text(), typed);
        }
        // These ids must have no widget at all; a hidden one would still be found and fail.
        for (int hidden : {1093, 1040, 1041, 1139, 1026, 1038})
            EXPECT_EQ(dialog.findChild<QWidget *>(QString::number(hidden)), nullptr) << hidden;
        Press(dialog, 1);
    });
    ASSERT_NE(selection_->Selection(), nullptr);
    EXPECT_EQ(GetFragmentType(selection_->Selection()), FRG_MASK);
}

TEST_F(ArtTextDialog, TheTextIsLimitedToWhatOkUses) {
    ClickWithDialog([](QWidget &dialog) {
        QLineEdit *text = Control<QLineEdit>(dialog, 1600);
        // 200 characters go in and 127 stay, in the edit field and in the sample alike.
        text->setText(QString(200, QChar('m')));
        EXPECT_EQ(text->text().size(), 127);
        EXPECT_EQ(Control<QLabel>(dialog, 1092)->text().size(), 127);
        Press(dialog, 2);
    });
    EXPECT_EQ(selection_->Selection(), nullptr);
}

TEST_F(ArtTextDialog, EmptyOkAndCancelChangeNothing) {
    // Button 1 accepts the dialog, but with no text typed there is nothing to select.
    ClickWithDialog([](QWidget &dialog) { Press(dialog, 1); });
    EXPECT_EQ(selection_->Selection(), nullptr);
    const VXRect rect{0, 0, 10, 10};
    FRAGMENT held = CreateRectFrg(&rect, 0);
    selection_->SetSelection(held);
    DeleteFragment(held);
    VXUpdateGSelection(Site());
    // Kept for comparing handles later: cancelling must leave the very same fragment in place, not
    // an equal one.
    FRAGMENT before = selection_->Selection();
    // With a selection held, Shift adds the text to it; cancelling adds nothing.
    bool seen = false;
    // Repeats the timer pattern by hand because ClickWithDialog can't pass a keyboard modifier.
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        seen = true;
        Control<QLineEdit>(*dialog, 1600)->setText("abc");
        Press(*dialog, 2);
    });
    Click({40, 100}, Qt::ShiftModifier);
    EXPECT_TRUE(seen);
    EXPECT_EQ(selection_->Selection(), before);
    EXPECT_TRUE(Selected(5, 5));
}

TEST_F(ArtTextDialog, TheChosenEnvelopeBendsTheText) {
    const int32_t arrowUp = 30;
    // The kind 4 record is a single 32-bit integer, the envelope index.
    SetStyle(4, arrowUp);
    ClickWithDialog([](QWidget &dialog) {
        Control<QLineEdit>(dialog, 1600)->setText("Upwards");
        Press(dialog, 1);
    });
    ASSERT_NE(selection_->Selection(), nullptr);
    VXRect bound{};
    GetFragmentBoundRect(selection_->Selection(), &bound);
    // Plain "Upwards" is wider than it is tall, so a bound taller than wide shows that the
    // envelope was applied.
    EXPECT_GT(bound.height, bound.width);
}

} // namespace
} // namespace kvapi::testing
