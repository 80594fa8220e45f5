// The pane procedures on a dialog of stand-in controls (line edits, a combo box, a slider with
// the template ids), called as the pane frame calls them.
#include "filter_host.h"

#include <kvapi_panes.h>
#include <kvapi_tuners.h>
#include <platform/module/module.h>
#include <platform/win32/dialogs/controls.h>
#include <platform/win32/dialogs/dialog_template.h>
#include <platform/win32/dialogs/messages.h>

#include <platform/testing/test_application.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRect>
#include <QWidget>

#include <map>
#include <optional>

namespace linflt::testing {
namespace {

using namespace platform::win32;
// Widgets for the whole program, made before any host starts.
::testing::Environment *const kApplication =
    platform::testing::AddApplicationEnvironment<QApplication>("filterplugins_tests");

using PaneProc = intptr_t (*)(KV_SITE *, QWidget *, void *, uint32_t, uintptr_t, intptr_t);

class PaneProcedures : public FilterHost {
protected:
    void Open(const char *toolName, const char *procName,
              std::initializer_list<std::pair<int, const char *>> controls) {
        tool_ = Tool(toolName);
        ASSERT_NE(tool_, nullptr);
        proc_ = reinterpret_cast<PaneProc>(platform::ModuleSymbol(Module(tool_), procName));
        ASSERT_NE(proc_, nullptr) << procName;
        block_ = {tool_, 0};
        dialog_ = std::make_unique<QWidget>();
        for (const auto &[id, cls] : controls)
            ASSERT_NE(CreateControl(cls, 0, "", id, dialog_.get(), QRect(0, 0, 40, 12)), nullptr) << cls;
        Call(kKvPaneShown, 0, 0);
    }
    // The dialog goes first: events the plug-in posted to it must not outlive the plug-in.
    void TearDown() override {
        dialog_.reset();
        FilterHost::TearDown();
    }
    intptr_t Call(uint32_t message, uintptr_t wParam, intptr_t lParam) {
        return proc_(site_, dialog_.get(), &block_, message, wParam, lParam);
    }
    QWidget *Item(int id) { return DialogItemWindow(dialog_.get(), id); }
    QLineEdit *Edit(int id) { return qobject_cast<QLineEdit *>(Item(id)); }
    // Typing: the text changes, the edit tells the dialog.
    void Type(int id, const QString &text) {
        Edit(id)->setText(text);
        Call(WM_COMMAND, MakeWParam(uint16_t(id), EN_CHANGE), reinterpret_cast<intptr_t>(Item(id)));
    }
    void LeaveField(int id) {
        Call(WM_COMMAND, MakeWParam(uint16_t(id), 0x0200), reinterpret_cast<intptr_t>(Item(id)));
    }

    KV_TOOL *tool_ = nullptr;
    PaneProc proc_ = nullptr;
    KV_TUNERBLOCK block_{};
    std::unique_ptr<QWidget> dialog_;
};

TEST_F(PaneProcedures, SizeFieldsKeepKernelsInTheirLimits) {
    Start({"linflt.so"});
    Open("median_filt", "ToolDlgProc", {{110, "EDIT"}, {111, "EDIT"}, {104, "COMBOBOX"}, {1004, "STATIC"}});
    KvWA2000::Ptr<KvWA2000::WA> input = RandomWA(16, 800, 600, 1);
    KvWA2000::WA *wa = input.get();
    ASSERT_EQ(VXSetParameterByRef(site_, tool_, -4, 0, &wa), 0);
    // Typing 1 asks for 1 and gives 2; leaving the field shows 2.
    Type(110, "1");
    EXPECT_EQ(GetInt(tool_, 0), 2);
    EXPECT_EQ(Edit(110)->text(), "1");
    LeaveField(110);
    EXPECT_EQ(Edit(110)->text(), "2");
    // Above the limit (800 / 4 = 200) the limit, with the typed text kept until the field is left.
    Type(111, "500");
    EXPECT_EQ(GetInt(tool_, 1), 150);
    EXPECT_EQ(Edit(111)->text(), "500");
    LeaveField(111);
    EXPECT_EQ(Edit(111)->text(), "150");
    // Not a number: nothing changes.
    Type(110, "x");
    EXPECT_EQ(GetInt(tool_, 0), 2);
    // The pane's size messages write the kernel size.
    const int32_t seven = 7;
    VXSetParameter(site_, tool_, 0, 0, &seven);
    Call(1037, 7, 0);
    EXPECT_EQ(Edit(110)->text(), "7");
}

TEST_F(PaneProcedures, ChannelListFollowsTheInputType) {
    Start({"linflt.so"});
    Open("minimum_effect", "ToolDlgProc", {{110, "EDIT"}, {111, "EDIT"}, {104, "COMBOBOX"}});
    auto *list = qobject_cast<QComboBox *>(Item(104));
    ASSERT_EQ(list->count(), 7);
    EXPECT_EQ(list->itemText(4), "Hue");
    list->setCurrentIndex(3);
    Call(WM_COMMAND, MakeWParam(104, CBN_SELCHANGE), reinterpret_cast<intptr_t>(list));
    EXPECT_EQ(GetInt(tool_, 2), 3);
    Call(1043, 1, 0);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(list->currentIndex(), 0);
    Call(1043, 0, 0);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->currentIndex(), 3);
}

TEST_F(PaneProcedures, AngleFieldAndSelector) {
    Start({"linflt.so"});
    Open("emboss_effect", "EmbossDlgProc", {{107, "EDIT"}, {104, "COMBOBOX"}});
    Type(107, "400");
    EXPECT_EQ(Edit(107)->text(), "360");
    EXPECT_EQ(GetInt(tool_, 3), 360);
    // Dragging writes the field without changing the angle; releasing sets it.
    Call(1535, 90, 0);
    EXPECT_EQ(Edit(107)->text(), "90");
    EXPECT_EQ(GetInt(tool_, 3), 360);
    Call(1537, 90, 0);
    EXPECT_EQ(GetInt(tool_, 3), 90);
    EXPECT_EQ(Edit(107)->text(), "90");
}

TEST_F(PaneProcedures, HelpOverAControlNamesItsTopic) {
    Start({"linflt.so"});
    host_->SetHelpPath("/tmp/lacewyn-help");
    Open("median_filt", "ToolDlgProc", {{110, "EDIT"}, {111, "EDIT"}, {104, "COMBOBOX"}, {1004, "STATIC"}});
    EXPECT_EQ(Call(WM_HELP, 0, reinterpret_cast<intptr_t>(Item(110))), 1);
    EXPECT_EQ(host_->HelpTopics(), std::vector<int>{12801});
    EXPECT_EQ(Call(WM_HELP, 0, reinterpret_cast<intptr_t>(Item(1004))), 0);
    EXPECT_EQ(host_->HelpTopics().size(), 1u);
}

TEST_F(PaneProcedures, FocusPaneClampsAndMovesTheSlider) {
    Start({"fcstool.so"});
    Open("kv_focus", "FocusDlgProc", {{1002, "EDIT"}, {1006, "msctls_trackbar32"}});
    auto *slider = qobject_cast<QAbstractSlider *>(Item(1006));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->maximum(), 255);
    EXPECT_EQ(slider->minimum(), -255);
    // The field's number reaches the pane as 1038, as the pane frame delivers it.
    Call(1038, 300, 1);
    EXPECT_EQ(GetInt(tool_, 0), 255);
    EXPECT_EQ(slider->value(), 255);
    Call(1038, static_cast<uint16_t>(-40), 0);
    EXPECT_EQ(GetInt(tool_, 0), -40);
}

// The templates the panes are made from: the controls the procedures address, by class.
TEST(PaneTemplates, HoldTheControlsTheProceduresUse) {
    struct Expected {
        const char *plugin, *name;
        std::map<int, std::u16string> controls;
    };
    const Expected cases[] = {
        {"linflt.so",
         "#100",
         {{110, u"KV_EDTINTUPDN32"},
          {111, u"KV_EDTINTUPDN32"},
          {104, u"KV_CTLS32"},
          {1004, u"STATIC"},
          {1005, u"STATIC"}}},
        {"linflt.so", "#200", {{104, u"KV_CTLS32"}}},
        {"linflt.so", "#300", {{107, u"KV_EDTINTUPDN32"}, {104, u"KV_CTLS32"}, {1008, u"KV_SELECTANGLE"}}},
        {"fcstool.so", "#100", {{1002, u"KV_EDTINTUPDN32"}, {1006, u"msctls_trackbar32"}, {999, u"STATIC"}}},
    };
    for (const Expected &c : cases) {
        platform::Module module = platform::LoadModule(PluginPath(c.plugin));
        ASSERT_NE(module, nullptr) << c.plugin;
        const std::optional<DialogTemplate> parsed =
            ParseDialogTemplate(platform::FindModuleDialog(module, c.name));
        ASSERT_TRUE(parsed) << c.plugin << " " << c.name;
        std::map<int, std::u16string> controls;
        for (const DialogItem &item : parsed->items)
            if (item.id != 0xFFFF)
                controls[item.id] = item.className;
        EXPECT_EQ(controls, c.controls) << c.plugin << " " << c.name;
        platform::FreeModule(module);
    }
}

} // namespace
} // namespace linflt::testing
