#pragma once
// The program's widget application: an exception that escapes an event handler is shown to the
// user and the program runs on with its document, instead of ending.
#include <QApplication>

namespace lacewyn {

class ProgramApplication : public QApplication {
public:
    ProgramApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    // A message box is already showing a failure: a failure inside it only goes to the log.
    bool reporting_ = false;
};

} // namespace lacewyn
