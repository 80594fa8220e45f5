/*
 * Prepares each start-up test from scratch: a temporary program folder, an emptied profile and an
 * environment whose hooks record calls and return answers held in the fixture. A test sets those
 * answers and writes a profile or project, then calls Start, which goes through NewApp to
 * InitInstance, and reads the counters and frame_ afterwards. The modal helpers have to be armed
 * before the call that opens the box, because that call does not return until the box is closed.
 */
#include "startup_test_support.h"

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/services/profile_store.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

namespace lacewyn::test {

QString ProfilePath() {
    return OpenProfileSettings(QString::fromLatin1("Korvane Lacewyn 4.5"))->fileName();
}

void AnswerNextMessageBox(int standardButton, std::function<void()> before) {
    // The zero timer fires when an event loop next runs, which is meant to be the modal box's own
    // loop. If a loop runs earlier, no box is active and the assertion fails. The ASSERT macros
    // leave only this lambda, not the test.
    QTimer::singleShot(0, [standardButton, before] {
        if (before)
            before();
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QAbstractButton *button = box->button(static_cast<QMessageBox::StandardButton>(standardButton));
        ASSERT_NE(button, nullptr);
        button->click();
    });
}

void OnNextModal(std::function<void(QWidget &modal)> act) {
    QTimer::singleShot(0, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(*modal);
    });
}

StartupTest::StartupTest() {
    GuiApp();
    programFolder_ = root_.filePath(QStringLiteral("program/"));
    QDir().mkpath(programFolder_);
    programPath_ = programFolder_ + QStringLiteral("lacewyn");
    QFile::remove(ProfilePath());
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/Korvane Lacewyn 4.5"))
        .removeRecursively();
    // Ownership of the frame goes to the caller. frame_ is a borrowed pointer for the test and is
    // valid only while that frame lives.
    env_.makeFrame = [this](CLacewyn40App &, CLacewyn40Doc &) -> std::unique_ptr<ShellFrame> {
        ++framesMade_;
        auto frame = std::make_unique<TestFrame>();
        frame_ = frame.get();
        return frame;
    };
    env_.chooseLook = [this] {
        ++lookQuestions_;
        return lookAnswer_;
    };
    env_.initHostSite = [this](AppContext &, HostSiteShell &) { return hostAnswer_; };
    env_.freeHostSite = [] {};
    env_.reportOpenFailure = [this](const QString &message) { openFailures_.push_back(message); };
    // now_ is read at each call, so a test moves time on by assigning to it.
    env_.clock = [this] { return now_; };
    env_.userBusy = [] { return false; };
    env_.restart = [this](const QString &program) {
        restarts_.push_back(program);
        return true;
    };
    env_.watchSessionEnd = false;
}

StartupTest::~StartupTest() {
    app_.reset();
    scope_.reset();
    context_.reset();
}

CLacewyn40App &StartupTest::NewApp() {
    // The old application and scope go before context_ is replaced, since both were built on the
    // old context. Assigning a new scope directly would also construct it while the old one still
    // existed. The counters are not reset, so a second start adds to them.
    app_.reset();
    scope_.reset();
    context_ = std::make_unique<ProgramContext>(programPath_);
    scope_ = std::make_unique<ScopedApp>(*context_);
    frame_ = nullptr;
    app_ = std::make_unique<CLacewyn40App>(*context_, env_);
    return *app_;
}

bool StartupTest::Start(const QStringList &arguments) {
    return NewApp().InitInstance(arguments);
}

void StartupTest::SaveEmptyProject(const QString &path) {
    SaveProject(path, [](CLacewyn40Doc &) {});
}

// Uses a context and scope of its own, so no NewApp is needed first. Being declared last, the
// document is destroyed before the scope and context.
void StartupTest::SaveProject(const QString &path, const std::function<void(CLacewyn40Doc &)> &fill) {
    ProgramContext context(programPath_);
    ScopedApp scope(context);
    CLacewyn40Doc doc;
    fill(doc);
    SaveProjectFile(doc, path);
}

void StartupTest::WriteProfile(const QByteArray &text) {
    QDir().mkpath(QFileInfo(ProfilePath()).path());
    WriteAll(ProfilePath(), text);
}

QByteArray StartupTest::Profile() const {
    QFile file(ProfilePath());
    // A profile that is missing or cannot be opened reads as empty text, just like an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace lacewyn::test
