/*
 * Turns whatever a command handler throws into one message: the runner catches everything, and the
 * describer, called from that catch block, rethrows the exception to sort it by type.
 */
#include <lacewyn/commands/command_failure.h>

#include <kvwa/refobj.h>

#include <QtDebug>

#include <exception>
#include <new>

namespace lacewyn {

QString DescribeCurrentException() {
    try {
        // Rethrows the exception in flight so the clauses below can tell its type; with none in
        // flight, this ends the program through std::terminate.
        throw;
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Not enough memory to complete the operation.");
    } catch (const KvWA2000::Except &) {
        // What the work-area library throws is a failed allocation or bad sizes from one.
        return QStringLiteral("Not enough memory to complete the operation.");
    } catch (const std::exception &e) {
        // An empty what() falls through to the general text at the end, so the message is never
        // empty.
        if (const QString what = QString::fromLocal8Bit(e.what()); !what.isEmpty())
            return what;
    } catch (...) {
    }
    return QStringLiteral("The operation could not be completed.");
}

void RunReportingFailure(int id, const std::function<void(int)> &handler,
                         const CommandFailureReport &report) {
    try {
        handler(id);
    } catch (...) {
        const QString message = DescribeCurrentException();
        if (report)
            report(id, message);
        else
            qWarning("command %d failed: %s", id, qUtf8Printable(message));
    }
}

} // namespace lacewyn
