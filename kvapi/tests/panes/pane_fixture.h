/*
 * Starts a site with the panes plug-in, makes sure a QApplication exists, and gives tests access
 * to the state the plug-in records. Instances made through Instance are kept in tools_ and deleted
 * at teardown, so a test must not delete them itself. Teardown deletes tools first, then flushes
 * pending widget deletions, and only then unlocks the plug-in library.
 */
#pragma once
// A started site with the pane test plug-in, a widget application and the plug-in's log.
#include "plugins/pane_tools.h"
#include "started_site.h"

#include <kvapi_panes.h>
#include <kvapi_tuners.h>
#include <platform/module/module.h>
#include <platform/win32/dialogs/messages.h>

#include <QApplication>
#include <QWidget>

namespace kvapi::testing {

class PaneFixture : public StartedSite {
protected:
    static void SetUpTestSuite() {
        // QApplication keeps a reference to argc and uses argv for its whole life, so both are
        // static.
        static int argc = 1;
        static char name[] = "kvapi-pane-tests";
        static char *argv[] = {name};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }

    void SetUp() override {
        Start("kvapi_panes", {"panes"});
        // The lock keeps the module loaded while state_ points to data obtained from it; the
        // module query also needs it, since no instance exists yet.
        VXLockRegToolLibrary(site_, "PaneBlur", kKvKeyName);
        void *module = VXGetRegToolModule(site_, "PaneBlur", kKvKeyName);
        auto stateOf =
            reinterpret_cast<PaneTestState *(*)()>(platform::ModuleSymbol(module, "PaneTestStateOf"));
        ASSERT_TRUE(stateOf);
        state_ = stateOf();
        *state_ = PaneTestState{};
    }

    void TearDown() override {
        for (KV_TOOL *tool : tools_)
            VXDeleteTool(site_, tool);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VXUnlockRegToolLibrary(site_, "PaneBlur", kKvKeyName);
        StartedSite::TearDown();
    }

    KV_TOOL *Instance(const char *name) {
        KV_TOOL *tool = VXCreateToolInstance(site_, name, 0);
        if (tool)
            tools_.push_back(tool);
        return tool;
    }

    // The tool's pane dialog, without keeping a reference.
    KV_PANEDLG *PaneDialogOf(KV_TOOL *tool) {
        KV_PANEDLG *dialog = nullptr;
        VXGetParameterByRef(site_, tool, kKvPaneParam, 0, &dialog);
        // Reading the parameter took a reference. It is dropped through a second variable because
        // the delete sets the variable it is given to null.
        KV_PANEDLG *held = dialog;
        VXDeleteParameter(site_, &held, kKvParamPane);
        return dialog;
    }

    std::vector<KV_PANE *> PanesFromTop(KV_PANEDLG *dialog) {
        std::vector<KV_PANE *> panes;
        for (KV_PANE *pane = VXGetNextPane(site_, dialog, nullptr); pane;
             pane = VXGetNextPane(site_, dialog, pane))
            panes.push_back(pane);
        return panes;
    }

    // Deferred deletions are sent explicitly because processEvents does not carry them out.
    // Repeating covers events that posted further ones.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    PaneTestState *state_ = nullptr;
    std::vector<KV_TOOL *> tools_;
};

} // namespace kvapi::testing
