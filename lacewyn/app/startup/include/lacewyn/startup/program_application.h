#pragma once
// The program's widget application: an exception that escapes an event handler is shown to the
// user and the program runs on with its document, instead of ending.
#include <lacewyn/startup/font_config_warmup.h>

#include <QApplication>

namespace lacewyn {

namespace detail {
// A base before QApplication, so the font configuration is read while Qt sets itself up.
struct EarlyFontConfig {
    FontConfigWarmup fontConfig;
};
} // namespace detail

class ProgramApplication : private detail::EarlyFontConfig, public QApplication {
public:
    ProgramApplication(int &argc, char **argv);
    // Qt's font database lets go of the font configuration as it goes.
    ~ProgramApplication() override;

    // Returns once the running program application, if there is one, has read the font
    // configuration.
    static void AwaitFontConfig();

    bool notify(QObject *receiver, QEvent *event) override;

private:
    // A message box is already showing a failure: a failure inside it only goes to the log.
    bool reporting_ = false;
};

} // namespace lacewyn
