/*
 * The application object: it sets the program's style and stops exceptions from event handlers
 * before they leave Qt's dispatch.
 */
#include <lacewyn/startup/program_application.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/commands/command_failure.h>
#include <lacewyn/startup/program_style.h>

#include <QtDebug>

namespace lacewyn {

ProgramApplication::ProgramApplication(int &argc, char **argv) : QApplication(argc, argv) {
    setStyle(new ProgramStyle);
}

// Waits first, because fontConfig is destroyed with this object.
ProgramApplication::~ProgramApplication() {
    fontConfig.Wait();
}

void ProgramApplication::AwaitFontConfig() {
    if (auto *app = dynamic_cast<ProgramApplication *>(QCoreApplication::instance()))
        app->fontConfig.Wait();
}

bool ProgramApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString message = DescribeCurrentException();
        qWarning("an event handler failed: %s", qUtf8Printable(message));
        // The message box handles events itself, so another handler can fail while it is open;
        // reporting_ leaves that failure to the log alone.
        if (!reporting_ && detail::CurrentApp()) {
            reporting_ = true;
            App().StandardMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
            reporting_ = false;
        }
        return false;
    }
}

} // namespace lacewyn
