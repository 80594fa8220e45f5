/*
 * Checks the dialog controls, the message functions and the window properties against real Qt
 * widgets. The control tests make widgets through CreateControl under a parent, act on them with
 * ordinary Qt calls, and compare what the parent was sent. RecordingWindow is that parent: it
 * stores each message event and gives a fixed answer, which the messaging test uses to see that
 * the result travels back to the sender.
 */
#include <platform/win32/dialogs/controls.h>
#include <platform/win32/dialogs/messages.h>
#include <platform/win32/dialogs/window_props.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include <platform/testing/test_application.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace platform::win32;

// The initializer runs before main, so the environment is registered before the tests start.
// Widgets cannot be constructed without a live QApplication.
static ::testing::Environment *const kApplication =
    platform::testing::AddApplicationEnvironment<QApplication>("platform_win32_dialogs_tests");

namespace {

// Records the window messages it is sent.
class RecordingWindow : public QWidget {
public:
    struct Message {
        uint32_t message;
        uintptr_t wParam;
    };
    std::vector<Message> messages;

    bool event(QEvent *event) override {
        // Ordinary Qt events still go to QWidget, so only window messages are counted in the exact
        // size checks below.
        if (event->type() != WinMessageEvent::kType)
            return QWidget::event(event);
        auto *message = static_cast<WinMessageEvent *>(event);
        messages.push_back({message->message, message->wParam});
        // An arbitrary non-zero answer: SendMessage has to return this same 77, which tells a
        // delivered message from the 0 given for a null window.
        message->result = 77;
        return true;
    }
};

} // namespace

TEST(Controls, ClassesBecomeTheirWidgets) {
    QWidget parent;
    // For BUTTON the style picks the widget: 0 gives a push button, 3 a check box, 7 a group box
    // and 9 a radio button.
    struct Case {
        const char *cls;
        uint32_t style;
        const char *type;
    } cases[] = {
        {"BUTTON", 0, "QPushButton"},        {"BUTTON", 3, "QCheckBox"},     {"BUTTON", 9, "QRadioButton"},
        {"BUTTON", 7, "QGroupBox"},          {"STATIC", 0, "QLabel"},        {"EDIT", 0, "QLineEdit"},
        {"LISTBOX", 0, "QListWidget"},       {"SCROLLBAR", 0, "QScrollBar"}, {"COMBOBOX", 0, "QComboBox"},
        {"msctls_trackbar32", 0, "QSlider"},
    };
    int id = 100;
    for (const Case &c : cases) {
        QWidget *control = CreateControl(c.cls, c.style, "t", id, &parent, QRect(1, 2, 30, 10));
        ASSERT_TRUE(control) << c.cls;
        EXPECT_TRUE(control->inherits(c.type)) << c.cls << " " << c.style;
        EXPECT_EQ(ControlIdOf(control), id);
        EXPECT_EQ(control->property(kControlClassProperty).toString(), c.cls);
        EXPECT_EQ(control->geometry(), QRect(1, 2, 30, 10));
        EXPECT_EQ(DialogItemWindow(&parent, id), control);
        // Controls of earlier cases are not deleted in the loop, so each needs its own id for
        // DialogItemWindow to find the right one.
        ++id;
    }
    // A class without a widget gives null rather than some default control.
    EXPECT_FALSE(CreateControl("SysTreeView32", 0, "", 1, &parent, {}));
}

TEST(Controls, ProgrammaticEditChangeNotifiesTheParent) {
    RecordingWindow parent;
    auto *edit = static_cast<QLineEdit *>(CreateControl("EDIT", 0, "5", 1001, &parent, {}));
    edit->setText("99");
    // Exactly one message means that the initial text "5" was not reported, only the change to
    // "99".
    ASSERT_EQ(parent.messages.size(), 1u);
    EXPECT_EQ(parent.messages[0].message, WM_COMMAND);
    EXPECT_EQ(parent.messages[0].wParam, MakeWParam(1001, EN_CHANGE));
}

TEST(Controls, ButtonClickAndListNotices) {
    RecordingWindow parent;
    auto *button = static_cast<QPushButton *>(CreateControl("BUTTON", 0, "Go", 7, &parent, {}));
    button->click();
    auto *list = static_cast<QListWidget *>(CreateControl("LISTBOX", 0, "", 8, &parent, {}));
    list->addItem("a");
    list->setCurrentRow(0);
    // One message is the click and one the selection; adding the item must send nothing, or the
    // count would be 3.
    ASSERT_EQ(parent.messages.size(), 2u);
    EXPECT_EQ(parent.messages[0].wParam, MakeWParam(7, BN_CLICKED));
    EXPECT_EQ(parent.messages[1].wParam, MakeWParam(8, LBN_SELCHANGE));
}

// What the user does to a trackbar reaches its parent as WM_HSCROLL codes with the position;
// positions the program sets are not told.
TEST(Controls, TrackbarTellsUserActionsByTheirCodes) {
    // Each case acts on a slider that stands at 10 in the range 0 to 40 with page step 5, and
    // lists the notices expected in order.
    struct Case {
        const char *what;
        std::function<void(QSlider &)> act;
        std::vector<std::pair<uint16_t, int>> codes; // code, position
    };
    const Case cases[] = {
        {"set by the program", [](QSlider &s) { s.setValue(30); }, {}},
        {"dragged",
         [](QSlider &s) {
             // Pressing the slider sends nothing by itself. Each move sends a track code with its
             // position, and the release sends the final position 14 followed by the end code.
             s.setSliderDown(true);
             s.setSliderPosition(12);
             s.setSliderPosition(14);
             s.setSliderDown(false);
         },
         {{TB_THUMBTRACK, 12}, {TB_THUMBTRACK, 14}, {TB_THUMBPOSITION, 14}, {TB_ENDTRACK, 14}}},
        {"line step",
         [](QSlider &s) { s.triggerAction(QAbstractSlider::SliderSingleStepAdd); },
         {{TB_LINEDOWN, 11}, {TB_ENDTRACK, 11}}},
        {"line step back",
         [](QSlider &s) { s.triggerAction(QAbstractSlider::SliderSingleStepSub); },
         {{TB_LINEUP, 9}, {TB_ENDTRACK, 9}}},
        {"page step",
         [](QSlider &s) { s.triggerAction(QAbstractSlider::SliderPageStepAdd); },
         {{TB_PAGEDOWN, 15}, {TB_ENDTRACK, 15}}},
        {"page step back",
         [](QSlider &s) { s.triggerAction(QAbstractSlider::SliderPageStepSub); },
         {{TB_PAGEUP, 5}, {TB_ENDTRACK, 5}}},
        {"to the start",
         [](QSlider &s) { s.triggerAction(QAbstractSlider::SliderToMinimum); },
         {{TB_TOP, 0}, {TB_ENDTRACK, 0}}},
        {"to the end",
         [](QSlider &s) { s.triggerAction(QAbstractSlider::SliderToMaximum); },
         {{TB_BOTTOM, 40}, {TB_ENDTRACK, 40}}},
    };
    for (const Case &c : cases) {
        RecordingWindow parent;
        auto *slider = static_cast<QSlider *>(CreateControl("msctls_trackbar32", 0, "", 9, &parent, {}));
        {
            // Range, page step and start value would emit signals too. Blocking them keeps the
            // setup out of the record, and the inner scope ends the block before the action runs.
            const QSignalBlocker quiet(slider);
            slider->setRange(0, 40);
            slider->setPageStep(5);
            slider->setValue(10);
        }
        c.act(*slider);
        std::vector<std::pair<uint16_t, int>> codes;
        for (const RecordingWindow::Message &m : parent.messages) {
            EXPECT_EQ(m.message, WM_HSCROLL) << c.what;
            // The low half of wParam is the code and the high half the position, so a line step
            // from 10 is recorded as TB_LINEDOWN with 11.
            codes.emplace_back(LowWord(m.wParam), HighWord(m.wParam));
        }
        EXPECT_EQ(codes, c.codes) << c.what;
        // Only the case set by the program expects no codes, and it leaves the slider at 30. In
        // the others the last code carries the final value.
        EXPECT_EQ(slider->value(), c.codes.empty() ? 30 : c.codes.back().second) << c.what;
    }
}

TEST(Messages, SendAnswersAndPostQueues) {
    RecordingWindow window;
    EXPECT_EQ(SendMessage(&window, 1239, 1, 0), 77);
    EXPECT_EQ(SendMessage(nullptr, 1239, 1, 0), 0);
    EXPECT_TRUE(PostMessage(&window, WM_CLOSE, 0, 0));
    // The count is still 1, from the SendMessage above: a posted message is not delivered until
    // events are processed.
    EXPECT_EQ(window.messages.size(), 1u);
    QCoreApplication::processEvents();
    ASSERT_EQ(window.messages.size(), 2u);
    EXPECT_EQ(window.messages[1].message, WM_CLOSE);
}

TEST(WindowProps, ValuesLiveAsLongAsTheWindow) {
    int value = 3;
    auto window = std::make_unique<QWidget>();
    // After the reset this pointer dangles. It serves only as a lookup key then, and GetProp does
    // not dereference it.
    QWidget *raw = window.get();
    EXPECT_TRUE(SetProp(raw, "__VELX_KEEP__", &value));
    EXPECT_EQ(GetProp(raw, "__VELX_KEEP__"), &value);
    EXPECT_EQ(GetProp(raw, "other"), nullptr);
    window.reset();
    EXPECT_EQ(GetProp(raw, "__VELX_KEEP__"), nullptr);
    QWidget second;
    SetProp(&second, "p", &value);
    EXPECT_EQ(RemoveProp(&second, "p"), &value);
    EXPECT_EQ(GetProp(&second, "p"), nullptr);
}
