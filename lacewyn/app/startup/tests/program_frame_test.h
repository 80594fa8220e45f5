#pragma once
// Tests of the running program's main frame: starts the program with its real frame in a chosen
// look, gives its document a small chart and ends it in order.
#include "startup_test_support.h"

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/layer.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/view/lacewyn40_view.h>

#include <QApplication>
#include <QMouseEvent>

namespace lacewyn::test {

// One press and release of the left button in the middle of a cell of the view.
inline void ClickCell(CLacewyn40View &view, int column, int row) {
    const ViewGeometry g = view.Geometry();
    const QPointF at(g.CellToClient(column, row) + QPoint(g.CellWidth() / 2, -g.CellHeight() / 2));
    QWidget *client = view.viewport();
    QMouseEvent press(QEvent::MouseButtonPress, at, client->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      {});
    QCoreApplication::sendEvent(client, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, client->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        {});
    QCoreApplication::sendEvent(client, &release);
}

class ProgramFrameTest : public StartupTest {
protected:
    CMainFrame &StartProgram(const QStringList &arguments = {}, int look = kStandardLook) {
        WriteProfile("[INTERFACE]\nWININTERFACE=" + QByteArray::number(look) + "\n[WIZARD]\nSHOWONSTART=1\n");
        env_.makeFrame = StartupEnvironment::Program().makeFrame;
        EXPECT_TRUE(Start(arguments));
        auto *frame = qobject_cast<CMainFrame *>(app_->MainWindow());
        EXPECT_NE(frame, nullptr);
        return *frame;
    }

    // Gives the program's document a plain chart (20 x 12 unless told) with five chosen flosses.
    void Chart(CLacewyn40Doc &doc, int columns = 20, int rows = 12) {
        auto layer = std::make_unique<CLayer>(columns, rows);
        layer->current = 1;
        doc.m_layers.push_back(std::move(layer));
        doc.m_pStitchImage = WAPtr(new KvWA2000::WA(*doc.m_layers[0]->first, false));
        doc.m_pSecondPlane = WAPtr(new KvWA2000::WA(*doc.m_layers[0]->second, false));
        doc.m_nDisplayMode = DISPLAY_STITCHES;
        doc.m_params.flosses.resize(5);
        doc.m_params.flossesChosen = 1;
        doc.m_params.currentFloss = 2;
        doc.SetCurrentLayer(0);
        doc.RebuildStitchImage();
    }

    void Finish() {
        ASSERT_TRUE(app_->ExitCommand(false));
        QApplication::exec();
        app_->ExitInstance();
    }
};

} // namespace lacewyn::test
