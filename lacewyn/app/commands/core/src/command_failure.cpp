#include <lacewyn/commands/command_failure.h>

#include <exception>
#include <new>

namespace lacewyn {

QString DescribeCurrentException() {
    try {
        throw;
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Not enough memory to complete the operation.");
    } catch (const std::exception &e) {
        if (const QString what = QString::fromLocal8Bit(e.what()); !what.isEmpty())
            return what;
    } catch (...) {
    }
    return QStringLiteral("The operation could not be completed.");
}

} // namespace lacewyn
