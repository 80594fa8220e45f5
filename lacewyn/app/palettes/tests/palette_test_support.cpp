/*
 * Implements the fake frame, which records what palettes ask of it and passes the calls on to
 * optional callbacks, and the fixture that ties it to a document. Registering the test environment
 * at static initialisation sets up the application for the tests of this binary.
 */
#include "palette_test_support.h"
#include <lacewyn/command_ids.h>

#include "testing/fusion_application.h"

#include <QCoreApplication>

namespace lacewyn::test {
namespace {

// GoogleTest takes ownership of the environment, so it is not deleted here.
[[maybe_unused]] testing::Environment *const g_environment =
    testing::AddGlobalTestEnvironment(new FusionApplicationEnvironment("lacewyn_palettes_tests"));

} // namespace

FakePaletteFrame::FakePaletteFrame() : escape(new QAction(&main)), selectInvert(new QAction(&main)) {
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    selectInvert->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    // A shortcut works only once its action is added to a widget; being a child of main is not
    // enough.
    main.addAction(escape);
    main.addAction(selectInvert);
    QObject::connect(escape, &QAction::triggered, [this] { ++escapes; });
    QObject::connect(selectInvert, &QAction::triggered, [this] { SendCommand(kSelectInvert); });
    main.setGeometry(0, 0, 640, 480);
}

void FakePaletteFrame::SendCommand(int commandId) {
    commands.push_back(commandId);
    if (onCommand)
        onCommand(commandId);
}

void FakePaletteFrame::UpdateCurrentColor() {
    ++currentColorUpdates;
    if (onUpdateCurrentColor)
        onUpdateCurrentColor();
}

void FakePaletteFrame::SetActiveTool(int tool) {
    activeTools.push_back(tool);
    // Writing the tool back lets a palette that reads the document after a click see the new
    // choice.
    if (doc)
        doc->m_nTool = tool;
}

bool FakePaletteFrame::ClearSelectDialogTool() {
    // Clearing the shape never runs the dialog's click path, which would reset the tool.
    if (selectDialogOpen)
        selectShape = -1;
    return false;
}

PaletteTest::PaletteTest() {
    frame.doc = doc.get();
}

PaletteTest::~PaletteTest() {
    // The destructor body runs before the members are destroyed, so windows still awaiting
    // deletion go while frame and document exist.
    DeliverDeferredDeletes();
}

void PaletteTest::DeliverDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace lacewyn::test
