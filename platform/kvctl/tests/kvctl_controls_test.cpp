/*
 * Checks the custom controls through the same messages a dialog would use, and through simulated
 * keys and mouse. The fixture registers the classes, creates controls by name as children of a
 * RecordingDialog and compares what that dialog received with the expected notices. Tests clear
 * the recorded messages after their preparation where only later steps should count.
 */
#include <platform/kvctl/kvctl.h>
#include <platform/kvctl/kvctl_controls.h>
#include <platform/win32/dialogs/controls.h>
#include <platform/win32/dialogs/messages.h>

#include <platform/testing/test_application.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace platform;
using namespace platform::win32;

// Runs during static initialisation, so the application environment is registered before the tests
// start; widgets cannot exist without a QApplication.
static ::testing::Environment *const kApplication =
    platform::testing::AddApplicationEnvironment<QApplication>("platform_kvctl_tests");

// A dialog that records the messages its controls send it.
class RecordingDialog : public QWidget {
public:
    struct Message {
        uint32_t message;
        uintptr_t wParam;
        friend bool operator==(const Message &, const Message &) = default;
    };
    std::vector<Message> messages;

    bool event(QEvent *event) override {
        if (event->type() != WinMessageEvent::kType)
            return QWidget::event(event);
        auto *message = static_cast<WinMessageEvent *>(event);
        // lParam is not kept, so expected lists need only the message and wParam.
        messages.push_back({message->message, message->wParam});
        return true;
    }
    // Picks the WM_COMMAND messages whose low word is the control's id and answers their high
    // words, the notification codes, in order of arrival.
    std::vector<uint16_t> Notices(int id) const {
        std::vector<uint16_t> found;
        for (const Message &m : messages)
            if (m.message == WM_COMMAND && LowWord(m.wParam) == id)
                found.push_back(HighWord(m.wParam));
        return found;
    }
};

namespace {

QString FieldText(QWidget *field) {
    // Zeroed, so a control that writes nothing reads as empty text. Up to 31 bytes fit before the
    // terminator.
    char buffer[32] = {};
    SendMessage(field, WM_GETTEXT, sizeof buffer, reinterpret_cast<intptr_t>(buffer));
    return QString::fromUtf8(buffer);
}

void SetFieldText(QWidget *field, const char *text) {
    SendMessage(field, WM_SETTEXT, 0, reinterpret_cast<intptr_t>(text));
}

} // namespace

class KvctlControls : public ::testing::Test {
protected:
    // An assertion here stops the test before any control is created from an unregistered class.
    void SetUp() override { ASSERT_EQ(InitCustomClasses(nullptr), 1); }
    template <typename T> T *Make(const char *cls, int id, const char *text = "") {
        // Answers null when creation fails or the widget is of another type, hence the null checks
        // in the tests. The controls are children of dialog and go with it after each test.
        return dynamic_cast<T *>(CreateControl(cls, 0, text, id, &dialog, QRect(0, 0, 120, 60)));
    }
    RecordingDialog dialog;
};

TEST_F(KvctlControls, ClassesAreMadeByNameWithoutRegardToCase) {
    struct Case {
        const char *cls;
        const char *type;
    } cases[] = {{"KV_EDTINTUPDN32", "IntUpDownField"},
                 {"kv_ctls32", "ChannelList"},
                 {"KV_SelectAngle", "AngleSelector"}};
    for (const Case &c : cases) {
        QWidget *control = CreateControl(c.cls, 0, "#Process Chanel", 104, &dialog, QRect(1, 2, 30, 12));
        ASSERT_NE(control, nullptr) << c.cls;
        // The spelling of type names depends on the compiler and may include a namespace, so the
        // class name is searched for inside it.
        EXPECT_NE(QByteArray(typeid(*control).name()).indexOf(c.type), -1) << c.cls;
        EXPECT_EQ(ControlIdOf(control), 104);
        // The property keeps the caller's spelling, even where the case differs from the
        // registered name.
        EXPECT_EQ(control->property(kControlClassProperty).toString(), c.cls);
        EXPECT_EQ(control->geometry(), QRect(1, 2, 30, 12));
    }
}

TEST_F(KvctlControls, FieldTextChangesNotifyEvenWhenWrittenByTheDialog) {
    auto *field = Make<IntUpDownField>(kIntUpDownClass, 110, "5");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(FieldText(field), "5");
    SetFieldText(field, "17");
    EXPECT_EQ(FieldText(field), "17");
    EXPECT_EQ(field->Number(), 17);
    // One notice, not two: the initial "5" is set before the field connects its signal.
    EXPECT_EQ(dialog.Notices(110), std::vector<uint16_t>{EN_CHANGE});
    SetFieldText(field, "abc");
    EXPECT_EQ(field->Number(), std::nullopt);
    EXPECT_EQ(SendMessage(field, WM_GETTEXTLENGTH, 0, 0), 3);
}

TEST_F(KvctlControls, FieldKeepsTypedTextOutsideItsRangeUntilTheDialogCorrectsIt) {
    auto *field = Make<IntUpDownField>(kIntUpDownClass, 107, "0");
    SendMessage(field, KVM_SETRANGE, 0, 360);
    // Removes the initial "0", so the typed digits make up the whole text.
    field->findChild<QLineEdit *>()->clear();
    QTest::keyClicks(field->findChild<QLineEdit *>(), "400");
    EXPECT_EQ(FieldText(field), "400");
    // Writing the value it already holds changes nothing; another value is written.
    dialog.messages.clear();
    // 400 lies outside 0-360, but KVM_SETPOS compares only with the present text, so nothing is
    // written.
    SendMessage(field, KVM_SETPOS, 0, 400);
    EXPECT_TRUE(dialog.Notices(107).empty());
    SendMessage(field, KVM_SETPOS, 0, 360);
    EXPECT_EQ(FieldText(field), "360");
    EXPECT_EQ(dialog.Notices(107), std::vector<uint16_t>{EN_CHANGE});
}

TEST_F(KvctlControls, FieldArrowsStayInsideTheRange) {
    auto *field = Make<IntUpDownField>(kIntUpDownClass, 111, "");
    SendMessage(field, KVM_SETRANGE, 2, 9);
    // Empty text and "x" count from the lower bound 2: one up gives 3, one down is held at 2. "3"
    // less 5 is -2, also held at 2, and "40" less 1 is 39, held at 9.
    struct Case {
        const char *text;
        int steps;
        const char *expected;
    } cases[] = {{"", 1, "3"}, {"8", 1, "9"}, {"9", 1, "9"}, {"3", -5, "2"}, {"40", -1, "9"}, {"x", -1, "2"}};
    for (const Case &c : cases) {
        SetFieldText(field, c.text);
        field->stepBy(c.steps);
        EXPECT_EQ(FieldText(field), c.expected) << c.text << " " << c.steps;
    }
    SetFieldText(field, "5");
    // A real key press also passes through Qt's check of stepEnabled, which the direct stepBy
    // calls above skip.
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(FieldText(field), "6");
}

TEST_F(KvctlControls, FieldLosingTheFocusNotifies) {
    dialog.show();
    auto *field = Make<IntUpDownField>(kIntUpDownClass, 110, "1");
    auto *other = Make<IntUpDownField>(kIntUpDownClass, 111, "1");
    field->show();
    other->show();
    // Qt moves the focus between widgets only inside an active window, so the dialog is shown and
    // activated first.
    QApplication::setActiveWindow(&dialog);
    field->setFocus();
    // Drops what creating and focusing the fields may have sent, leaving only the loss of focus to
    // count.
    dialog.messages.clear();
    other->setFocus();
    EXPECT_EQ(dialog.Notices(110), std::vector<uint16_t>{EN_KILLFOCUS});
}

TEST_F(KvctlControls, ChannelListTakesComboMessagesAndNotifiesOnlyTheUsersChoice) {
    auto *list = Make<ChannelList>(kChannelListClass, 104);
    ASSERT_NE(list, nullptr);
    const char *names[] = {"Composite", "Red", "Green"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(names[i])), i);
    EXPECT_EQ(SendMessage(list, CB_GETCOUNT, 0, 0), 3);
    dialog.messages.clear();
    EXPECT_EQ(SendMessage(list, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 2);
    // Three entries allow 0 to 2, so 7 fails and also clears the selection of entry 2.
    EXPECT_EQ(SendMessage(list, CB_SETCURSEL, 7, 0), CB_ERR);
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), -1);
    EXPECT_TRUE(dialog.Notices(104).empty());
    // Starting at 0 lets one Down key reach entry 1. The key arrives outside message handling, so
    // it is the one change that notifies.
    SendMessage(list, CB_SETCURSEL, 0, 0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(dialog.Notices(104), std::vector<uint16_t>{CBN_SELCHANGE});
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(KvctlControls, AngleSelectorTakesTheAngleAndReportsADrag) {
    auto *selector = Make<AngleSelector>(kAngleSelectorClass, 1008);
    ASSERT_NE(selector, nullptr);
    // A square of 40 pixels puts the dial's centre at (20, 20), the point the mouse positions are
    // measured from.
    selector->resize(40, 40);
    SendMessage(selector, KVM_SETANGLE, 0, 45);
    EXPECT_EQ(selector->Angle(), 45);
    SendMessage(selector, KVM_SETANGLE, 0, 400);
    EXPECT_EQ(selector->Angle(), 360);
    EXPECT_TRUE(dialog.messages.empty());

    const QPoint centre(20, 20);
    QTest::mousePress(selector, Qt::LeftButton, {}, centre + QPoint(15, 0));    // east
    QTest::mouseMove(selector, centre + QPoint(0, -15));                        // north
    QTest::mouseRelease(selector, Qt::LeftButton, {}, centre + QPoint(-15, 0)); // west
    // East is atan2(0, 15), 0 degrees; north is atan2(15, 0), 90; west is atan2(0, -15), 180. The
    // list also fixes the order and that each step sends one notice.
    const std::vector<RecordingDialog::Message> expected = {
        {KVN_ANGLETRACKSTART, 0}, {KVN_ANGLETRACK, 90}, {KVN_ANGLEFINAL, 180}};
    EXPECT_EQ(dialog.messages, expected);
    EXPECT_EQ(selector->Angle(), 180);
}
