// twainget [--source NAME] [--out FILE.ppm] | --select | --default
// Acquires one picture through the TWAIN module and the source manager beside the program:
// opens the source (the default one without --source), presses its Scan button and writes the
// picture as a top-down PPM. Exits non-zero when the source closes without a picture.
#include <lacewyn/input/twain_acquisition.h>

#include "dib_image.h"
#include "testing/test_appcontext.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

// LW_STRING exists just around the include, so each entry of strings.inc expands to one {id, text}
// pair of the returned list.
std::vector<lacewyn::TestString> InputStrings() {
    return {
#define LW_STRING(id, text) {id, QStringLiteral(text)},
#include "../strings.inc"
#undef LW_STRING
    };
}

// The module's boxes go to the terminal.
class ToolContext : public lacewyn::TestAppContext {
public:
    ToolContext() : TestAppContext(lacewyn::kStandardLook, InputStrings()) {}
    // The text is printed before the base class is asked, and the base's answer goes back to the
    // module as the user's choice.
    int StandardMessageBox(const QString &text, unsigned style, const QString &caption) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption.isEmpty() ? QStringLiteral("twainget") : caption),
                     qPrintable(text));
        return TestAppContext::StandardMessageBox(text, style, caption);
    }
};

// The owner window's event handler: the module sees every event first.
class Owner : public QWidget {
public:
    bool event(QEvent *event) override {
        // An event the module takes may be the one that ends the session, so the source's state is
        // checked right after it. Once the source is no longer enabled, quit() makes app.exec() in
        // main return. Events the module declines get the normal widget handling.
        if (lacewyn::TwainProcessEvent(event, this)) {
            if (!lacewyn::TwainIsSourceEnabled())
                QApplication::quit();
            return true;
        }
        return QWidget::event(event);
    }
};

// The identity starts zeroed, so fields not set here, such as the Id, are 0. The texts must fit
// the fixed-size TWAIN string fields, because strcpy does not check the length.
TW_IDENTITY ToolIdentity() {
    TW_IDENTITY identity{};
    identity.Version = {1, 0, TWLG_USA, TWCY_USA, "twainget"};
    identity.ProtocolMajor = 1;
    identity.ProtocolMinor = 5;
    identity.SupportedGroups = DG_CONTROL | DG_IMAGE;
    std::strcpy(identity.Manufacturer, "Korvane Imaging");
    std::strcpy(identity.ProductFamily, "Vellix");
    std::strcpy(identity.ProductName, "twainget");
    return identity;
}

int Usage() {
    std::fputs("usage: twainget [--source NAME] [--out FILE.ppm] | --select | --default\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QString out = QStringLiteral("twainget.ppm");
    QString source;
    bool select = false, showDefault = false;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        // An option that needs a value is accepted only when another argument follows. A trailing
        // --out or --source therefore falls through to the usage text and exit code 2.
        if (args[i] == QStringLiteral("--out") && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == QStringLiteral("--source") && i + 1 < args.size())
            source = args[++i];
        else if (args[i] == QStringLiteral("--select"))
            select = true;
        else if (args[i] == QStringLiteral("--default"))
            showDefault = true;
        else
            return Usage();
    }
    // Locals are destroyed in reverse order, so the owner window goes first, then the scope
    // object, and the context they were built on last.
    ToolContext context;
    lacewyn::ScopedApp scoped(context);
    Owner owner;
    QByteArray picture;
    bool delivered = false;
    // The callback writes to picture and delivered by reference, so both must outlive every call
    // the module can make to it. A second delivery would replace the first picture.
    lacewyn::TwainSetIdentity(ToolIdentity(), &owner, [&](QObject *, QByteArray dib) {
        picture = std::move(dib);
        delivered = true;
    });
    // The two query modes return before a source is opened. With both options given, --default
    // wins.
    if (showDefault) {
        char name[33];
        const int found = lacewyn::TwainGetDefaultSource(name);
        if (found)
            std::printf("%s\n", name);
        lacewyn::TwainCloseManager();
        return found ? 0 : 1;
    }
    if (select) {
        const int answer = lacewyn::TwainSelectSource();
        if (answer == TWRC_SUCCESS)
            std::printf("%s\n", lacewyn::TwainSourceName().c_str());
        lacewyn::TwainCloseManager();
        return answer == TWRC_SUCCESS ? 0 : 1;
    }
    if (source.isEmpty())
        lacewyn::TwainAcquire(&owner, 1, 1);
    else
        lacewyn::TwainAcquireFrom(&owner, 1, 1, source.toStdString());
    // The loop below ends through Owner::event when the source stops being enabled. Entering it
    // with no source enabled could wait forever, so a failed or cancelled opening leaves here with
    // 1.
    if (!lacewyn::TwainIsSourceEnabled())
        return 1;
    // The click is queued so that it runs inside app.exec(). Clicked directly, a scan that
    // finished at once could call quit() before the loop started, where it has no effect. A source
    // without such a dialog among this process's windows is left to the user.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("twainSourceDialog"))
            if (auto *scan = window->findChild<QPushButton *>(QStringLiteral("scan")))
                QMetaObject::invokeMethod(scan, &QPushButton::click, Qt::QueuedConnection);
    app.exec();
    lacewyn::TwainClose();
    const QImage image = lacewyn::twaintool::DibImage(picture);
    // Both cases end alike: the source closed without delivering, or the delivered bytes gave no
    // image.
    if (!delivered || image.isNull()) {
        std::fputs("twainget: no picture\n", stderr);
        return 1;
    }
    // Converting to RGB888 gives the writer one pixel layout, whatever depth the picture arrived
    // in.
    if (!image.convertToFormat(QImage::Format_RGB888).save(out, "PPM")) {
        std::fprintf(stderr, "twainget: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
