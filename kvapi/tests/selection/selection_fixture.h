/*
 * Gives each selection test fresh hosts and a known picture, then lets it act as a user would,
 * through mouse and key events sent to the window, and ask which points ended up selected. Events
 * use window coordinates and Selected uses work-area ones, so a click at (60, 60) lands on point
 * (30, 30). The hosts depend on each other, which fixes the order in which they are built and
 * destroyed.
 */
#pragma once
// A started site with a run host's document and a selection host's hooked image window, the
// global selection initialised; the window shows the 100 x 100 picture at twice its size.
#include "selection_host.h"
#include "test_host.h"

#include <kvapi_selection.h>
#include <kvwa/wa_wrappers.h>

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

namespace kvapi::testing {

class SelectionFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QApplication keeps references to argc and argv, so they must live as long as it does.
        // One application serves the whole process and is never deleted.
        static int argc = 1;
        static char name[] = "kvapi-selection-tests";
        static char *argv[] = {name};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }

    void SetUp() override {
        ini_ =
            std::filesystem::temp_directory_path() / ("kvapi_selection_" + std::to_string(getpid()) + ".INI");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the host gets its path.
        std::ofstream(ini_) << "[TOOLS]\nTOOLNUMBER=0\n";
        host_ = std::make_unique<TestHost>(ini_, "");
        ASSERT_EQ(host_->Init(), 1);
        run_ = std::make_unique<RunHost>(host_->Site());
        selection_ = std::make_unique<SelectionHost>(host_->Site(), *run_, 2);
        // A red 20 x 20 square on white, from 20 to 39 in both directions. This needs run_, whose
        // document receives the picture.
        SetPicture(WA_RGB, [](int x, int y) {
            const bool square = x >= 20 && x < 40 && y >= 20 && y < 40;
            return square ? std::array<int, 3>{250, 10, 10} : std::array<int, 3>{255, 255, 255};
        });
        ASSERT_EQ(VXInitGlobalSelection(Site()), 1);
        // Every test begins in mode 0 with moving off, whatever the one before it chose.
        VXSetSelectionMode(Site(), 0);
        VXEnableMovingSelection(Site(), 0);
    }

    void TearDown() override {
        // Runs while the site and both hosts still exist. The hosts then go in reverse order,
        // because the selection host was given the run host and the site.
        VXRemoveGlobalSelection(Site());
        selection_.reset();
        run_.reset();
        host_.reset();
        std::filesystem::remove(ini_);
    }

    KV_SITE *Site() { return host_->Site(); }
    HookedImageWindow &Window() { return selection_->Window(); }

    // The document's picture (and its one layer), 100 x 100.
    void SetPicture(int type, const std::function<std::array<int, 3>(int, int)> &colour) {
        WaRef picture(new KvWA2000::WA(type, 100, 100));
        WAPIX pix(picture.get(), 1);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const auto c = colour(x, y);
                pix.SetPixel(x, y, static_cast<unsigned short>(c[0]), static_cast<unsigned short>(c[1]),
                             static_cast<unsigned short>(c[2]));
            }
        // Document and layer share one picture, so both see the same pixels.
        run_->document.image = picture;
        run_->document.size = {100, 100};
        run_->document.layers.assign(1, FakeLayer{picture, nullptr, {0, 0}, {0, 0, 100, 100}, 0});
    }

    // A style record of the given kind, handed over as the host's style dialog would.
    template <typename Record> void SetStyle(int kind, const Record &record) {
        // Only an address is passed, without a size, so the record must be at least as large as
        // its kind requires, for example 44 bytes for kind 2.
        ASSERT_EQ(VXSetGSStyleData(Site(), kind, &record), 1);
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Qt lists the buttons still down after the event, so a released button must not be among
        // them.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), QPointF(Window().mapToGlobal(at)), button, held, modifiers);
        // sendEvent delivers at once, so the window has finished with the event when this returns.
        QCoreApplication::sendEvent(&Window(), &event);
    }
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, modifiers);
    }
    void Move(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Mouse(QEvent::MouseMove, at, Qt::NoButton, modifiers);
    }
    void Key(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&Window(), &event);
    }

    // Whether a work-area point is selected by the window's selection.
    bool Selected(int x, int y) {
        const POINT p{x, y};
        FRAGMENT selection = selection_->Selection();
        // No selection counts as not selected. Otherwise the low two bits of the answer must be
        // exactly 1, and higher bits are ignored.
        return selection && (PointInFragment(selection, &p) & 3) == 1;
    }

    std::filesystem::path ini_;
    std::unique_ptr<TestHost> host_;
    std::unique_ptr<RunHost> run_;
    std::unique_ptr<SelectionHost> selection_;
};

} // namespace kvapi::testing
