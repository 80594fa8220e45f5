// The module against a scripted source manager: what the user sees when a source misbehaves, and
// that every failure leaves the source and the manager closed.
#include "twain_test_support.h"

#include "lacewyn_test_paths.h"

#include <lacewyn/appcontext.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace twain::test {
namespace {

using lacewyn::App;

// Drives the TWAIN module against a fake manager library whose behaviour is scripted through an
// environment variable. A test sets the script, acquires, and sends the owner window the
// notifications a source would raise. It then compares the boxes shown, the pictures delivered and
// the order of triplets in the fake's log. The script is read when the manager opens, so it has to
// be set before that.
const QString kFakeFolder = QStringLiteral(LACEWYN_BIN_DIR "/fake_twain");

class FakeManager : public TwainFixture {
protected:
    void SetUp() override {
        TwainFixture::SetUp();
        lacewyn::TwainSetManagerFolder(kFakeFolder);
        // Loading the same file again gives the instance already in the process and raises its
        // reference count. The fixture can therefore read the log of the very library the module
        // talks to, even after the module has let go of it.
        fake_ = dlopen(QFile::encodeName(kFakeFolder + QStringLiteral("/twain_32.so")).constData(),
                       RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(fake_, nullptr) << dlerror();
    }
    void TearDown() override {
        // The module is shut down first, while the library is still held; the handle goes last. It
        // is null when the load in SetUp failed, as TearDown runs even then.
        TwainFixture::TearDown();
        qunsetenv("LACEWYN_FAKE_TWAIN");
        if (fake_)
            dlclose(fake_);
    }

    // Directives are separated by semicolons and lists by bars, as in
    // "sources=A|B|C;fail=GETNEXT".
    static void Script(const char *script) { qputenv("LACEWYN_FAKE_TWAIN", script); }
    // The triplets the manager was asked since it was last opened.
    std::string Log() const {
        using LogFunction = const char *(*)();
        // The text is copied into a string, so a log taken earlier does not change as the fake
        // goes on recording.
        return reinterpret_cast<LogFunction>(dlsym(fake_, "FakeTwainLog"))();
    }
    static int Count(const std::string &log, const std::string &triplet) {
        int count = 0;
        // Matches plain substrings, so a triplet whose name is contained in a longer one is
        // counted there as well.
        for (size_t at = log.find(triplet); at != std::string::npos; at = log.find(triplet, at + 1))
            ++count;
        return count;
    }
    // The boxes shown since the last call.
    QStringList Boxes() {
        QStringList texts;
        const auto &shown = environment.Context().ShownMessages();
        // The context keeps every message, so seen_ remembers how far earlier calls read. Calling
        // twice in a row gives an empty second list.
        for (; seen_ < shown.size(); ++seen_) {
            EXPECT_EQ(shown[seen_].caption, QStringLiteral("TWAIN Error"));
            texts << shown[seen_].text;
        }
        return texts;
    }
    // The source's notifications, as the owner window receives them.
    void Notify(int times) {
        for (int i = 0; i < times; ++i) {
            QEvent event(QEvent::User);
            // sendEvent delivers before it returns, so the effects of a notification can be
            // checked straight away without running an event loop.
            QCoreApplication::sendEvent(owner.get(), &event);
        }
    }

private:
    void *fake_ = nullptr;
    size_t seen_ = 0;
};

TEST_F(FakeManager, EveryConditionShowsItsText) {
    struct Case {
        const char *script;
        // Codes 7 and 12 share one text, and code 5 is silent. In the last case the status query
        // itself fails, which has a text of its own.
        int string; // 0: no box
    } const cases[] = {
        {"fail=OPENDS;cc=0", 900}, {"fail=OPENDS;cc=1", 888},  {"fail=OPENDS;cc=2", 894},
        {"fail=OPENDS;cc=3", 897}, {"fail=OPENDS;cc=5", 0},    {"fail=OPENDS;cc=6", 882},
        {"fail=OPENDS;cc=9", 883}, {"fail=OPENDS;cc=10", 887}, {"fail=OPENDS;cc=11", 899},
        {"fail=OPENDS;cc=7", 890}, {"fail=OPENDS;cc=12", 890}, {"fail=OPENDS;status=fail", 896},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        Script(c.script);
        EXPECT_EQ(lacewyn::TwainAcquire(owner.get(), 1, 1), 0);
        const QStringList expected = c.string ? QStringList{App().LoadString(c.string)} : QStringList{};
        EXPECT_EQ(Boxes(), expected);
        // A missing string resource would load as empty on both sides and compare equal, so empty
        // texts are ruled out separately.
        EXPECT_TRUE(std::ranges::none_of(expected, &QString::isEmpty));
        EXPECT_FALSE(lacewyn::TwainIsSourceEnabled());
        // The condition is asked for right after the failure, while the manager is still open.
        // There is no CLOSEDS because the source never opened.
        EXPECT_TRUE(Log().ends_with("OPENDS STATUS CLOSEDSM")) << Log();
    }
}

// The product name comes from outside: "%s%n" is shown as it stands, never used as a format.
TEST_F(FakeManager, ASourceInUseIsNamedLiterally) {
    Script("sources=%s%n;fail=OPENDS;cc=4");
    lacewyn::TwainAcquireFrom(owner.get(), 1, 1, "%s%n");
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Sorry the TWAIN Source %s%n is already in use.")});
    EXPECT_FALSE(lacewyn::TwainIsSourceEnabled());
}

// Each failure shows one box (or none), and the source and the manager end closed or, for a
// modeless source between scans, still enabled; a source that always fails never loops.
TEST_F(FakeManager, FailuresShowOneBoxAndCloseWhatWasOpened) {
    struct Case {
        const char *name;
        const char *script;
        // Zero means the failure already happens inside TwainAcquire; the transfer cases need one
        // notification to start.
        int notifications;
        QStringList boxes;
        bool enabledAfter;
        const char *logEnd;
    } const cases[] = {
        {"enable fails",
         "fail=ENABLEDS",
         0,
         {QStringLiteral("Error Enabling DS.  ")},
         false,
         "ENABLEDS CLOSEDS CLOSEDSM"},
        {"every triplet to the source fails",
         "source=fail",
         0,
         {QStringLiteral("Can't read compressed data.   ")},
         false,
         "CAPSET CLOSEDS CLOSEDSM"},
        {"every transfer fails with images pending",
         "event=xferready;fail=NATIVEXFER;pending=1",
         1,
         {App().LoadString(888)},
         true,
         "IMAGEINFO NATIVEXFER STATUS RESET"},
        {"the image information fails",
         "event=xferready;fail=IMAGEINFO;pending=1;cc=2",
         1,
         {App().LoadString(894)},
         true,
         "IMAGEINFO STATUS RESET"},
        {"the native transfer is cancelled",
         "event=xferready;native=cancel",
         1,
         {},
         true,
         "IMAGEINFO NATIVEXFER ENDXFER"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Script(c.script);
        // The owner lives through the whole loop, so pictures from the previous case have to go.
        owner->pictures.clear();
        // The result is not checked here, because some cases fail to enable the source and others
        // succeed.
        lacewyn::TwainAcquire(owner.get(), 1, 1);
        Notify(c.notifications);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(lacewyn::TwainIsSourceEnabled() != 0, c.enabledAfter);
        EXPECT_TRUE(Log().ends_with(c.logEnd)) << Log();
        // The fake reports another image pending, so a module that retried after a failure would
        // log the transfer more than once.
        EXPECT_LE(Count(Log(), "NATIVEXFER"), 1);
        // A cancelled or failed picture never reaches the document as one.
        for (const QByteArray &picture : owner->pictures)
            EXPECT_TRUE(picture.isEmpty());
        // Ends a source that is still enabled before the next case. Closing must also return 0
        // when the failure has already closed everything.
        EXPECT_EQ(lacewyn::TwainClose(), 0);
        EXPECT_FALSE(lacewyn::TwainIsSourceEnabled());
    }
}

TEST_F(FakeManager, ACancelledNativeTransferDeliversNoPicture) {
    Script("event=xferready;native=cancel");
    ASSERT_EQ(lacewyn::TwainAcquire(owner.get(), 1, 1), 1);
    Notify(1);
    // The owner still hears about the cancelled transfer, once, but receives an empty array in
    // place of a picture.
    ASSERT_EQ(owner->pictures.size(), 1u);
    EXPECT_TRUE(owner->pictures[0].isEmpty());
}

TEST_F(FakeManager, AModalSourceClosesAfterItsImageAndAModelessOneWhenItAsks) {
    Script("event=xferready;modal=1");
    ASSERT_EQ(lacewyn::TwainAcquire(owner.get(), 1, 1), 1);
    Notify(1);
    ASSERT_EQ(owner->pictures.size(), 1u);
    EXPECT_EQ(DibImage(owner->pictures[0]).size(), QSize(2, 1));
    EXPECT_FALSE(lacewyn::TwainIsSourceEnabled());
    EXPECT_TRUE(Log().ends_with("ENDXFER DISABLEDS CLOSEDS CLOSEDSM")) << Log();

    // The bar lists successive events: the first notification finds a transfer ready, the second
    // the source's request to close.
    Script("event=xferready|closedsreq");
    ASSERT_EQ(lacewyn::TwainAcquire(owner.get(), 1, 1), 1);
    Notify(1);
    // The picture from the modal half is still in the list, so the modeless scan brings the count
    // to two.
    EXPECT_EQ(owner->pictures.size(), 2u);
    EXPECT_TRUE(lacewyn::TwainIsSourceEnabled());
    Notify(1);
    EXPECT_FALSE(lacewyn::TwainIsSourceEnabled());
    EXPECT_TRUE(Log().ends_with("PROCESSEVENT DISABLEDS CLOSEDS CLOSEDSM")) << Log();
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(FakeManager, TheSourceListEndsAtTheFirstFailure) {
    struct Case {
        const char *script;
        std::vector<std::string> names;
    } const cases[] = {
        {"sources=A|B|C", {"A", "B", "C"}},
        {"sources=A|B|C;fail=GETNEXT", {"A"}},
        {"sources=A|B|C;fail=GETFIRST", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        Script(c.script);
        lacewyn::TwainCloseManager(); // the script is read when the manager opens
        char name[34];
        std::vector<std::string> names;
        // Both calls return zero at the end of the list and on failure alike. With GETNEXT
        // failing, the name already read is kept.
        for (int found = lacewyn::TwainGetFirstSource(name); found; found = lacewyn::TwainGetNextSource(name))
            names.emplace_back(name);
        EXPECT_EQ(names, c.names);
        EXPECT_TRUE(Boxes().isEmpty());
    }
}

// twainget beside the scripted manager: --select prints the user's choice, --default the
// manager's default source; a cancelled choice exits non-zero.
TEST_F(FakeManager, TwaingetSelectsAndNamesTheDefaultSource) {
    // Tool and fake manager are copied into one folder so that the tool finds the fake beside
    // itself. The folder is removed with this object.
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(QStringLiteral(LACEWYN_BIN_DIR "/twainget"),
                            folder.filePath(QStringLiteral("twainget"))));
    ASSERT_TRUE(QFile::copy(kFakeFolder + QStringLiteral("/twain_32.so"),
                            folder.filePath(QStringLiteral("twain_32.so"))));
    struct Case {
        const char *script;
        const char *option;
        int exitCode;
        QByteArray printed;
    } const cases[] = {
        {"sources=Flatbed|Camera;select=Camera", "--select", 0, "Camera\n"},
        {"sources=Flatbed|Camera;select=cancel", "--select", 1, ""},
        {"sources=Flatbed|Camera", "--default", 0, "Flatbed\n"},
        {"sources=Flatbed|Camera;fail=GETDEFAULT", "--default", 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.script);
        QProcess tool;
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        // The script goes into the child's environment only; this process keeps its own.
        variables.insert(QStringLiteral("LACEWYN_FAKE_TWAIN"), QString::fromUtf8(c.script));
        // The offscreen platform lets the tool run on a machine without a display.
        variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        tool.setProcessEnvironment(variables);
        tool.start(folder.filePath(QStringLiteral("twainget")), {QString::fromLatin1(c.option)});
        ASSERT_TRUE(tool.waitForFinished(60000));
        // A crash also yields an exit code, so a normal exit is checked separately from the
        // expected number.
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tool.exitCode(), c.exitCode);
        EXPECT_EQ(tool.readAllStandardOutput(), c.printed);
    }
}

} // namespace
} // namespace twain::test
