#pragma once
// Runs a command's handler and shows what made it fail, so no exception leaves a command: the
// handlers change the document only after everything that can fail has succeeded.
#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <QString>

#include <exception>
#include <new>

namespace lacewyn {

template <typename Handler> void RunShowingFailures(CLacewyn40Doc &doc, Handler handler) {
    QString problem;
    try {
        handler();
        return;
    } catch (const std::bad_alloc &) {
        problem = QStringLiteral("Not enough memory to complete the operation.");
    } catch (const std::exception &e) {
        problem = QString::fromLocal8Bit(e.what());
    }
    doc.Ui().MessageBoxText(problem, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace lacewyn
