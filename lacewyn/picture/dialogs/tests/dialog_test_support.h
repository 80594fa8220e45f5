#pragma once
// One QApplication and a test application context for the dialog tests, and a way to answer the
// next modal dialog.
#include <functional>

#include <QDialog>

#include <testing/test_appcontext.h>

#include <lacewyn/dialogkit/skin.h>

namespace lacewyn {

TestAppContext &TestApp();

// Runs `answer` on the next modal dialog once it is open.
void WhenDialogOpens(std::function<void(QDialog &)> answer);

// The child widget of a dialog with the template id.
template <typename W> W *Control(QWidget &dialog, int id) {
    for (W *child : dialog.findChildren<W *>())
        if (ControlId(child) == id)
            return child;
    return nullptr;
}

} // namespace lacewyn
