// The filter panes as the host shows them: each tool placed in a tool pane, its pane made by the
// host's pane frame from the plug-in's template with the dialog-control library's classes, and
// the user's typing, choosing, dragging and F1 reaching the pane procedures through the frame.
#include "filter_host.h"
#include "refresh_spy.h"

#include <kvapi_panes.h>
#include <kvapi_tuners.h>
#include <platform/module/module.h>
#include <platform/win32/dialogs/controls.h>
#include <platform/win32/dialogs/messages.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace linflt::testing {
namespace {

using namespace platform::win32;

class PaneFrame : public FilterHost {
protected:
    // The tool placed in a tool pane; its own pane is the top one. The pane test library brings
    // the system container that frames a tool pane.
    void Open(const char *toolName) {
        if (!host_) {
            Start({"linflt.so", "fcstool.so", "kvapi_test_panes.so"});
            // No run here: the recording host alone answers what the pane frame asks.
            run_.reset();
        }
        Close();
        tool_ = VXCreateToolInstance(site_, toolName, 0);
        ASSERT_NE(tool_, nullptr) << toolName << " error " << VXErrorCode(site_, 0, nullptr, 0, 1);
        tools_.push_back(tool_);
        // The copy releases what its target held: it starts empty.
        dialog_ = nullptr;
        VXGetParameterByRef(site_, tool_, kKvPaneParam, 0, &dialog_);
        KV_PANEDLG *held = dialog_;
        VXDeleteParameter(site_, &held, kKvParamPane);
        ASSERT_NE(dialog_, nullptr);
        window_ = VXGetPaneDialogWindow(site_, dialog_);
        ASSERT_NE(window_, nullptr);
        pane_ = VXGetNextPane(site_, dialog_, nullptr);
        ASSERT_NE(pane_, nullptr);
        Settle();
        ClearPreviewRefreshes();
    }
    // The pane window keeps the container tool after the tool goes: it is closed, and gone, before
    // the plug-ins are unloaded.
    void Close() {
        for (KV_TOOL *tool : tools_)
            VXDeleteTool(site_, tool);
        tools_.clear();
        if (window_)
            SendMessage(window_, WM_CLOSE, 0, 0);
        Settle();
        EXPECT_FALSE(window_);
    }
    void TearDown() override {
        if (host_)
            Close();
        FilterHost::TearDown();
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The control of template id `id` in the tool's pane.
    QWidget *Control(int id) { return DialogItemWindow(window_, id + VXGetPaneIDShift(site_, pane_)); }
    // The editor inside an integer field.
    QLineEdit *Edit(int id) {
        QWidget *field = Control(id);
        return field ? field->findChild<QLineEdit *>() : nullptr;
    }
    // The user types text over the field's contents.
    void Type(int id, const QString &text) {
        QLineEdit *edit = Edit(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void Leave(int id) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(Control(id), &out);
    }
    QString Text(int id) { return Edit(id)->text(); }
    void SetInput(int type, int width, int height) {
        input_ = RandomWA(type, width, height, 7);
        KvWA2000::WA *wa = input_.get();
        ASSERT_EQ(VXSetParameterByRef(site_, tool_, -4, 0, &wa), 0);
    }

    KV_TOOL *tool_ = nullptr;
    KV_PANEDLG *dialog_ = nullptr;
    QPointer<QWidget> window_;
    KV_PANE *pane_ = nullptr;
    KvWA2000::Ptr<KvWA2000::WA> input_;
};

// Each tool's pane comes out of the frame with the library's classes at the template's ids.
TEST_F(PaneFrame, EveryToolShowsItsPaneWithTheLibrarysControls) {
    struct Case {
        const char *tool;
        std::vector<std::pair<int, const char *>> controls;
    };
    const Case cases[] = {
        {"median_filt", {{110, "KV_EDTINTUPDN32"}, {111, "KV_EDTINTUPDN32"}, {104, "KV_CTLS32"}}},
        {"sharp_filt", {{104, "KV_CTLS32"}}},
        {"emboss_effect", {{107, "KV_EDTINTUPDN32"}, {104, "KV_CTLS32"}, {1008, "KV_SELECTANGLE"}}},
        {"kv_focus", {{1002, "KV_EDTINTUPDN32"}, {1006, "msctls_trackbar32"}}},
    };
    for (const Case &c : cases) {
        Open(c.tool);
        EXPECT_TRUE(window_->isVisible()) << c.tool;
        for (const auto &[id, cls] : c.controls) {
            QWidget *control = Control(id);
            ASSERT_NE(control, nullptr) << c.tool << " " << id;
            EXPECT_EQ(control->property(kControlClassProperty).toString().toUpper(), QString(cls).toUpper())
                << c.tool << " " << id;
        }
        if (auto *list = qobject_cast<QComboBox *>(Control(104))) {
            ASSERT_EQ(list->count(), 7) << c.tool;
            EXPECT_EQ(list->itemText(6), "Saturation") << c.tool;
        }
    }
}

TEST_F(PaneFrame, SizeFieldsKeepTheKernelInsideThePicture) {
    Open("median_filt");
    SetInput(16, 800, 600);
    EXPECT_EQ(qobject_cast<QLabel *>(Control(1004))->text(), "(2 .. 200)");
    EXPECT_EQ(qobject_cast<QLabel *>(Control(1005))->text(), "(2 .. 150)");
    ClearPreviewRefreshes();
    // Typing 1 asks for 1 and gives 2; leaving the field shows 2.
    Type(110, "1");
    EXPECT_EQ(GetInt(tool_, 0), 2);
    EXPECT_EQ(Text(110), "1");
    EXPECT_EQ(PreviewRefreshes(), 1);
    Leave(110);
    EXPECT_EQ(Text(110), "2");
    // Above the limit the limit, the typed text kept until the field is left.
    ClearPreviewRefreshes();
    Type(111, "500");
    EXPECT_EQ(GetInt(tool_, 1), 150);
    EXPECT_EQ(Text(111), "500");
    Leave(111);
    EXPECT_EQ(Text(111), "150");
    // Each typed key is a change of the text, so each refreshes.
    EXPECT_EQ(PreviewRefreshes(), 3);
}

TEST_F(PaneFrame, ChannelListFollowsTheInputAndRefreshesOnAChoice) {
    Open("minimum_effect");
    auto *list = qobject_cast<QComboBox *>(Control(104));
    ASSERT_NE(list, nullptr);
    SetInput(16, 40, 30);
    EXPECT_TRUE(list->isEnabled());
    list->setCurrentIndex(3);
    EXPECT_EQ(GetInt(tool_, 2), 3);
    EXPECT_EQ(PreviewRefreshes(), 1);
    // A grey picture: Composite, and no choice.
    SetInput(8, 40, 30);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(list->currentIndex(), 0);
    SetInput(16, 40, 30);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->currentIndex(), 3);
}

TEST_F(PaneFrame, AngleSelectorDragRefreshesOnlyAtTheRelease) {
    Open("emboss_effect");
    QWidget *selector = Control(1008);
    ASSERT_TRUE(Edit(107) && selector);
    // Typed beyond the range: the field and the angle become 360.
    Type(107, "400");
    EXPECT_EQ(Text(107), "360");
    EXPECT_EQ(GetInt(tool_, 3), 360);
    selector->resize(40, 40);
    auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, selector->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(selector, &event);
        Settle();
    };
    ClearPreviewRefreshes();
    mouse(QEvent::MouseButtonPress, QPoint(39, 20), Qt::LeftButton); // east: 0
    mouse(QEvent::MouseMove, QPoint(20, 0), Qt::LeftButton);         // north: 90
    EXPECT_EQ(Text(107), "90");
    EXPECT_EQ(GetInt(tool_, 3), 360);
    EXPECT_EQ(PreviewRefreshes(), 0);
    mouse(QEvent::MouseButtonRelease, QPoint(0, 20), Qt::NoButton); // west: 180
    EXPECT_EQ(GetInt(tool_, 3), 180);
    EXPECT_EQ(Text(107), "180");
    EXPECT_EQ(PreviewRefreshes(), 1);
}

TEST_F(PaneFrame, FocusSliderDragRefreshesOnceAtTheRelease) {
    Open("kv_focus");
    auto *slider = qobject_cast<QAbstractSlider *>(Control(1006));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->minimum(), -255);
    EXPECT_EQ(slider->maximum(), 255);
    // A typed 300 is 255, the slider at its end.
    Type(1002, "300");
    Settle();
    EXPECT_EQ(GetInt(tool_, 0), 255);
    EXPECT_EQ(slider->value(), 255);

    ClearPreviewRefreshes();
    slider->setSliderDown(true);
    for (int position : {100, 50, -20}) {
        slider->setSliderPosition(position);
        Settle();
        EXPECT_EQ(Text(1002), QString::number(position));
        EXPECT_EQ(GetInt(tool_, 0), position);
    }
    EXPECT_EQ(PreviewRefreshes(), 0);
    slider->setSliderDown(false);
    Settle();
    EXPECT_EQ(PreviewRefreshes(), 1);
    EXPECT_EQ(GetInt(tool_, 0), -20);
    // A key step moves and refreshes at once.
    ClearPreviewRefreshes();
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    Settle();
    EXPECT_EQ(GetInt(tool_, 0), slider->value());
    EXPECT_EQ(PreviewRefreshes(), 1);
}

// F1 over a field asks the host's help service for the field's help id, which the plug-in's
// string of that number holds; F1 elsewhere is not the pane's.
TEST_F(PaneFrame, F1OverAFieldShowsItsHelpThroughTheHost) {
    struct Case {
        const char *tool;
        int control, helpId;
    };
    const Case cases[] = {{"median_filt", 110, 12801},   {"median_filt", 104, 12800},
                          {"emboss_effect", 107, 12301}, {"heavysharp_filt", 104, 13000},
                          {"kv_focus", 1002, 11200},     {"kv_focus", 1006, 11201}};
    for (const Case &c : cases) {
        Open(c.tool);
        host_->SetHelpPath("/tmp/lacewyn-help/index.html");
        window_->activateWindow();
        QWidget *control = Control(c.control);
        ASSERT_NE(control, nullptr) << c.tool;
        control->setFocus();
        const std::vector<int> before = host_->HelpTopics();
        QTest::keyClick(window_->focusWidget() ? window_->focusWidget() : window_.data(), Qt::Key_F1);
        std::vector<int> asked = host_->HelpTopics();
        asked.erase(asked.begin(), asked.begin() + std::ssize(before));
        EXPECT_EQ(asked, std::vector<int>{c.helpId}) << c.tool << " " << c.control;
        char text[16] = {};
        platform::LoadString(Module(tool_), c.helpId, text, sizeof text);
        EXPECT_EQ(std::string(text), std::to_string(c.helpId)) << c.tool;
    }
}

TEST_F(PaneFrame, F1WithoutHelpAsksForNothing) {
    Open("median_filt");
    Control(110)->setFocus();
    QTest::keyClick(window_->focusWidget() ? window_->focusWidget() : window_.data(), Qt::Key_F1);
    EXPECT_TRUE(host_->HelpTopics().empty());
}

// The host's pane help lists the panes; choosing the tool's asks the host for the tool's page.
TEST_F(PaneFrame, PaneHelpOfTheFrameReachesTheToolsHelp) {
    Open("median_filt");
    QStringList captions;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), "DLGPANEHELP");
        auto *list = qobject_cast<QListWidget *>(DialogItemWindow(dialog, 102));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i)
            captions << list->item(i)->text();
        qobject_cast<QPushButton *>(DialogItemWindow(dialog, IDOK))->click();
    });
    EXPECT_EQ(VXF1TunersHelp(site_, window_, Control(110)), 1);
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.front(), "Filter size and color channel");
    // Median's help string 20011 holds its page.
    EXPECT_EQ(host_->HelpTopics(), std::vector<int>{20011});
}

} // namespace
} // namespace linflt::testing
