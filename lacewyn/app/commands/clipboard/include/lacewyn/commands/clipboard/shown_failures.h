#pragma once
// Runs a command's handler and shows what made it fail, so no exception leaves a command: the
// handlers change the document only after everything that can fail has succeeded.
#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <QString>

#include <algorithm>
#include <exception>
#include <new>
#include <vector>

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

// Runs handler(id) showing its failures when id belongs to group; false for other ids.
template <typename Handler>
bool RunGroupCommand(CLacewyn40Doc &doc, const std::vector<int> &group, int id, Handler handler) {
    if (std::find(group.begin(), group.end(), id) == group.end())
        return false;
    RunShowingFailures(doc, [&] { handler(id); });
    return true;
}

} // namespace lacewyn
