// Update checks against a server inside the test process: request lines, profile keys and
// outcomes for good and bad replies, scheduling with an injected clock, and shut-down.
#include "loopback_http_server.h"
#include "shellnet_test_support.h"

#include "testing/test_appcontext.h"

#include <lacewyn/update/update_checker.h>
#include <lacewyn/update/update_dialog.h>
#include <lacewyn/update/update_schedule.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

using test::LoopbackHttpServer;
using test::Route;

// The clock all these checks see. Stored dates are chosen relative to this day, and a check that
// stores it writes "26,03,14".
const QDateTime kNow(QDate(2026, 3, 14), QTime(10, 30));
const QByteArray kFirstLine = "GET /checkupdate/updateurl.html HTTP/1.1";
// The space and the ampersand of the product name are percent-encoded. A bare ampersand would end
// the parameter and start a new one.
const QByteArray kServiceLine = "GET /svc/check.php?productname=Lace%20wyn%26Co&version=4.5.0 HTTP/1.1";

// Stands in for the window that is told about a finished check. Notices are counted and reported
// as handled, and other events go on to QObject, which needs them for timers and deferred
// deletion.
class NoticeCounter : public QObject {
public:
    int notices = 0;
    bool event(QEvent *event) override {
        if (event->type() == UpdateNoticeEventType()) {
            ++notices;
            return true;
        }
        return QObject::event(event);
    }
};

// The helpers are public because DueCheck, which is not a fixture, calls them too.
class UpdateCheckTest : public ::testing::Test {
public:
    void SetUp() override { test::GuiApp(); }

    // The clock and the connection state are injected, so neither depends on the machine. The
    // default server is empty, so a check finds a server only through the "UPDATESERVER" key.
    UpdateEnvironment Environment(bool connected = true, int timeoutMs = kDefaultTransferTimeoutMs) {
        return {.now = [] { return kNow; },
                .connected = [connected] { return connected; },
                .productName = QStringLiteral("Lace wyn&Co"),
                .version = QStringLiteral("4.5.0"),
                .defaultServer = {},
                .transferTimeoutMs = timeoutMs};
    }
    // Sets the two keys the schedule is worked out from: the date of the last check and the
    // interval in days.
    void StoreLastCheck(const QDate &date, int interval = 7) {
        Settings().WriteProfileString("MAIN", "XVALUE_T", FormatCheckDate(date));
        Settings().WriteProfileInt("MAIN", "XVALUE_D", interval);
    }
    void UseServer(const LoopbackHttpServer &server) {
        Settings().WriteProfileString("MAIN", "UPDATESERVER", QString::fromLatin1(server.Server()));
    }
    Profile &Settings() { return app_.Settings(); }
    // A missing key reads as "(none)", which keeps it apart from a key that is stored empty.
    QString Key(const char *key) { return Settings().GetProfileString("MAIN", key, "(none)"); }

    TestAppContext app_{kStandardLook,
                        {{55, "No updates found!"}, {kStrCouldNotCheckUpdates, "Could not check."}}};
};

// One pair of replies and what a forced check must make of it. One request means the check stopped
// at the address reply; two mean the address was accepted and the service was asked. An interval
// of "7" is the stored one left alone.
struct ReplyCase {
    const char *name;
    Route address; // {PORT} stands for the server's port
    Route service;
    int timeoutMs;
    bool gotReply;
    int status;
    const char *interval; // "XVALUE_D" afterwards
    int requests;         // request lines the server saw
};

// Failing rows expect status 0 and an untouched interval, even where the body holds usable values,
// as in the two 404 rows. A reply without an interval stores "0", and one without a status still
// counts as a reply. The oversized address has nothing but spaces after a good one, so its length
// alone rules it out. The silent row has a short timeout because it has to wait it out.
const ReplyCase kReplyCases[] = {
    {"updates",
     {200, "http://127.0.0.1:{PORT}/svc/check.php"},
     {200, "<status>1</status><message40>New</message40><nextcheckindays>14</nextcheckindays>"},
     20000,
     true,
     1,
     "14",
     2},
    {"crlf_tailed_address",
     {200, "http://127.0.0.1:{PORT}/svc/check.php\r\n"},
     {200, "<status>2</status><nextcheckindays>3</nextcheckindays>"},
     20000,
     true,
     2,
     "3",
     2},
    {"no_nextcheckindays",
     {200, "http://127.0.0.1:{PORT}/svc/check.php"},
     {200, "<status>1</status>"},
     20000,
     true,
     1,
     "0",
     2},
    {"status_missing",
     {200, "http://127.0.0.1:{PORT}/svc/check.php"},
     {200, "<message40>x</message40><nextcheckindays>9</nextcheckindays>"},
     20000,
     true,
     0,
     "9",
     2},
    {"https_address",
     {200, "https://127.0.0.1:{PORT}/svc/check.php"},
     {200, "<status>1</status>"},
     20000,
     false,
     0,
     "7",
     1},
    {"ftp_address",
     {200, "ftp://127.0.0.1:{PORT}/svc/check.php"},
     {200, "<status>1</status>"},
     20000,
     false,
     0,
     "7",
     1},
    {"address_without_scheme",
     {200, "127.0.0.1:{PORT}/svc/check.php"},
     {200, "<status>1</status>"},
     20000,
     false,
     0,
     "7",
     1},
    {"address_with_inner_crlf",
     {200, "http://127.0.0.1:{PORT}/svc/check.php\r\nX: y"},
     {200, "<status>1</status>"},
     20000,
     false,
     0,
     "7",
     1},
    {"short_address", {200, "http:"}, {200, "<status>1</status>"}, 20000, false, 0, "7", 1},
    {"empty_address", {200, ""}, {200, "<status>1</status>"}, 20000, false, 0, "7", 1},
    {"address_404",
     {404, "http://127.0.0.1:{PORT}/svc/check.php"},
     {200, "<status>1</status>"},
     20000,
     false,
     0,
     "7",
     1},
    {"service_404",
     {200, "http://127.0.0.1:{PORT}/svc/check.php"},
     {404, "<status>0</status><nextcheckindays>0</nextcheckindays>"},
     20000,
     false,
     0,
     "7",
     2},
    {"oversized_address",
     {200, "http://127.0.0.1:{PORT}/svc/check.php" + QByteArray(8192, ' ')},
     {200, "<status>1</status>"},
     20000,
     false,
     0,
     "7",
     1},
    {"oversized_service",
     {200, "http://127.0.0.1:{PORT}/svc/check.php"},
     {200, "<status>1</status>" + QByteArray(4096, 'x')},
     20000,
     false,
     0,
     "7",
     2},
    {"silent_service",
     {200, "http://127.0.0.1:{PORT}/svc/check.php"},
     {200, "", true},
     1000,
     false,
     0,
     "7",
     2},
};

TEST_F(UpdateCheckTest, RepliesAgainstALoopbackServer) {
    for (const ReplyCase &row : kReplyCases) {
        SCOPED_TRACE(row.name);
        // A new server for each row gives a new port and an empty list of request lines.
        const auto server = std::make_unique<LoopbackHttpServer>(QMap<QByteArray, Route>{
            {"/checkupdate/updateurl.html", row.address}, {"/svc/check.php", row.service}});
        UseServer(*server);
        StoreLastCheck(QDate(2026, 3, 1));

        CUpdateChecker checker(Settings(), Environment(true, row.timeoutMs));
        // A forced check returns when it is finished, so the results can be read without running
        // the event loop here.
        checker.Check(true);

        EXPECT_EQ(checker.LastCheckGotReply(), row.gotReply);
        EXPECT_EQ(checker.Status(), row.status);
        EXPECT_EQ(Key("XVALUE_D"), QString::fromLatin1(row.interval));
        // The date moves on only with a reply. After a failure the old date stays, so the next
        // periodic check is still due.
        EXPECT_EQ(Key("XVALUE_T"), row.gotReply ? QStringLiteral("26,03,14") : QStringLiteral("26,03,01"));
        const auto lines = server->RequestLines();
        // Fatal on a mismatch, because the lines are indexed right after it.
        ASSERT_EQ(lines.size(), row.requests);
        EXPECT_EQ(lines[0], kFirstLine);
        if (row.requests > 1) {
            EXPECT_EQ(lines[1], kServiceLine);
        }
    }
}

// Replies that lead to a successful check with a new interval of 5 days. Delaying the address
// reply keeps a check in flight for that long.
QMap<QByteArray, Route> GoodRoutes(int addressDelayMs = 0) {
    return {{"/checkupdate/updateurl.html",
             {200, "http://127.0.0.1:{PORT}/svc/check.php", false, addressDelayMs}},
            {"/svc/check.php", {200, "<status>1</status><nextcheckindays>5</nextcheckindays>"}}};
}

TEST_F(UpdateCheckTest, FreshProfileStoresTheDateWithoutTrafficThenAForcedCheckChecks) {
    LoopbackHttpServer server(GoodRoutes());
    UseServer(server);
    CUpdateChecker checker(Settings(), Environment());

    // With no stored date there is nothing to count from, so a periodic check stores today and the
    // default interval and answers true without starting.
    EXPECT_TRUE(checker.Check(false));
    EXPECT_FALSE(checker.IsRunning());
    EXPECT_EQ(Key("XVALUE_T"), "26,03,14");
    EXPECT_EQ(Key("XVALUE_D"), "7");
    EXPECT_TRUE(server.RequestLines().isEmpty());

    // The date just stored is today's, so only the forced flag lets this check go ahead.
    EXPECT_TRUE(checker.Check(true));
    EXPECT_EQ(server.RequestLines().size(), 2);
    EXPECT_EQ(Key("XVALUE_D"), "5");
}

TEST_F(UpdateCheckTest, StoredDatesDecideWhetherAnyRequestIsMade) {
    struct Case {
        const char *name;
        QDate last;
        int interval;
        bool forced;
        int requests;
    } const cases[] = {
        {"periodic_due", QDate(2026, 3, 7), 7, false, 2},
        {"periodic_not_due", QDate(2026, 3, 8), 7, false, 0},
        {"forced_today", QDate(2026, 3, 14), 7, true, 2},
        {"forced_tomorrow_counts_as_day_0", QDate(2026, 3, 15), 7, true, 2},
        {"forced_future", QDate(2026, 3, 17), 7, true, 0},
        {"periodic_future", QDate(2026, 3, 17), 0, false, 0},
    };
    // From 7 March to the 14th is exactly 7 days, which is due; from the 8th it is 6, which is
    // not. A last check dated tomorrow counts as today, but one three days ahead stops even a
    // forced check, and an interval of 0 does not make it due.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server(GoodRoutes());
        UseServer(server);
        StoreLastCheck(c.last, c.interval);
        CUpdateChecker checker(Settings(), Environment());
        checker.Check(c.forced);
        // A periodic check goes on in the background and needs this thread's events to finish. For
        // a forced check the condition holds at once.
        ASSERT_TRUE(test::ProcessEventsUntil([&] { return !checker.IsRunning(); }));
        EXPECT_EQ(server.RequestLines().size(), c.requests);
    }
}

TEST_F(UpdateCheckTest, UnreadableDateIsRewrittenWithoutARequest) {
    // The texts are one without numbers, a 13th month, a 30 February, a year too large for an int,
    // and three empty fields.
    for (const char *stored : {"garbage", "26,13,01", "26,02,30", "99999999999999999999,1,1", ",,"}) {
        SCOPED_TRACE(stored);
        LoopbackHttpServer server(GoodRoutes());
        UseServer(server);
        Settings().WriteProfileString("MAIN", "XVALUE_T", stored);
        // An interval of 0 shows that the default of 7 is written back together with the date.
        Settings().WriteProfileInt("MAIN", "XVALUE_D", 0);
        CUpdateChecker checker(Settings(), Environment());
        // Even a forced check makes no request after such a date, and it answers false. The
        // repaired date takes effect from the next check.
        EXPECT_FALSE(checker.Check(true));
        EXPECT_EQ(Key("XVALUE_T"), "26,03,14");
        EXPECT_EQ(Key("XVALUE_D"), "7");
        EXPECT_TRUE(server.RequestLines().isEmpty());
    }
}

TEST_F(UpdateCheckTest, NoRequestWhenDisconnectedOrWithoutAServer) {
    LoopbackHttpServer server(GoodRoutes());
    // Long past the interval, so the schedule cannot be the reason for the refusals below.
    StoreLastCheck(QDate(2026, 1, 1));
    {
        CUpdateChecker checker(Settings(), Environment());
        EXPECT_FALSE(checker.Check(true)); // no "UPDATESERVER" and no default
    }
    UseServer(server);
    {
        CUpdateChecker checker(Settings(), Environment(false));
        EXPECT_FALSE(checker.Check(true));
    }
    // The setting has to be a host with an optional port. A path, a user name, a space and a port
    // above 65535 each make it unusable.
    for (const char *bad : {"127.0.0.1:1/path", "user@127.0.0.1", "a b", "127.0.0.1:99999"}) {
        Settings().WriteProfileString("MAIN", "UPDATESERVER", bad);
        CUpdateChecker checker(Settings(), Environment());
        EXPECT_FALSE(checker.Check(true)) << bad;
    }
    EXPECT_TRUE(server.RequestLines().isEmpty());
    // A check that could not start leaves the date alone, so it is still due later.
    EXPECT_EQ(Key("XVALUE_T"), "26,01,01");
}

// A due check with the main window's notice receiver.
struct DueCheck {
    DueCheck(UpdateCheckTest &test, int addressDelayMs) : server(GoodRoutes(addressDelayMs)) {
        // The settings are written before the checker is made and the receiver is set before any
        // check starts, so no notice can be missed.
        test.UseServer(server);
        test.StoreLastCheck(QDate(2026, 3, 1));
        checker = std::make_unique<CUpdateChecker>(test.Settings(), test.Environment());
        checker->SetNoticeReceiver(&window);
    }
    // Members are destroyed in reverse order, so the checker goes first, while the server and the
    // notice receiver it may still be using exist.
    LoopbackHttpServer server;
    NoticeCounter window;
    std::unique_ptr<CUpdateChecker> checker;
};

TEST_F(UpdateCheckTest, StartUpAndUserCheckSendOneSetOfRequests) {
    // The delay of 200 ms keeps the first check running when the second one is asked for.
    DueCheck due(*this, 200);
    CUpdateChecker &checker = *due.checker;

    EXPECT_TRUE(checker.Check(false));
    EXPECT_TRUE(checker.IsRunning());
    // The forced check joins the running one and waits for its reply. Two separate checks would
    // have made four requests.
    EXPECT_TRUE(checker.Check(true));
    EXPECT_EQ(checker.Status(), 1);
    // Delivers a notice that is still queued, so that the count below would also reveal a second
    // one.
    QCoreApplication::processEvents();
    EXPECT_EQ(due.server.RequestLines().size(), 2);
    EXPECT_EQ(due.window.notices, 1);
}

TEST_F(UpdateCheckTest, BackgroundCheckHandsItsReplyToTheMainThread) {
    DueCheck due(*this, 0);
    NoticeCounter &window = due.window;
    CUpdateChecker &checker = *due.checker;

    EXPECT_TRUE(checker.Check(false));
    // The reply takes effect when this thread handles its events, which has not happened yet, so
    // the status is still 0 however fast the server is.
    EXPECT_EQ(checker.Status(), 0);
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return window.notices == 1; }));
    EXPECT_EQ(checker.Status(), 1);
    EXPECT_FALSE(checker.Forced());
    EXPECT_EQ(Key("XVALUE_D"), "5");
}

TEST_F(UpdateCheckTest, ShutdownAbortsASilentServerAndWritesNothing) {
    LoopbackHttpServer server(
        {{"/checkupdate/updateurl.html", {200, "", true}}, {"/svc/check.php", {200, "<status>1</status>"}}});
    UseServer(server);
    StoreLastCheck(QDate(2026, 3, 1));
    auto checker = std::make_unique<CUpdateChecker>(Settings(), Environment());
    EXPECT_TRUE(checker->Check(false));
    // Waits until the server has the request, so that the shutdown meets a transfer under way and
    // not one that has yet to start.
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return server.RequestLines().size() == 1; }));
    QElapsedTimer timer;
    timer.start();
    // The limit of 30 seconds is far above the 5 allowed below, so the test passes only if the
    // transfer is aborted and not waited for.
    checker->Shutdown(30000);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_FALSE(checker->IsRunning());
    // With the checker gone, the remaining events are run to show that no late reply is still
    // written to the profile.
    checker.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(Key("XVALUE_T"), "26,03,01");
}

TEST_F(UpdateCheckTest, RedirectsStayWithinTheSchemeAndHost) {
    struct {
        const char *name;
        const char *location;
        bool gotReply;
        int requests;
    } const cases[] = {
        {"same_host", "http://127.0.0.1:{PORT}/moved", true, 3},
        {"other_host", "http://localhost:{PORT}/moved", false, 1},
        {"other_scheme", "https://127.0.0.1:{PORT}/moved", false, 1},
    };
    // The redirect that is followed costs three requests: the address, the moved address and the
    // service. The host is compared by name, so "localhost" is refused although it can reach the
    // same machine. A count of 1 shows that a refused target was not asked.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server(
            {{"/checkupdate/updateurl.html", {302, "", false, 0, c.location}},
             {"/moved", {200, "http://127.0.0.1:{PORT}/svc/check.php"}},
             {"/svc/check.php", {200, "<status>1</status><nextcheckindays>5</nextcheckindays>"}}});
        UseServer(server);
        StoreLastCheck(QDate(2026, 3, 1));
        CUpdateChecker checker(Settings(), Environment());
        EXPECT_EQ(checker.Check(true), c.gotReply);
        EXPECT_EQ(checker.LastCheckGotReply(), c.gotReply);
        EXPECT_EQ(server.RequestLines().size(), c.requests);
    }
}

// The first reply arrives a byte at a time, well within the transfer timeout, for ever.
QMap<QByteArray, Route> DrippingRoutes() {
    // The text sent is a usable address, so a check that stopped reading early and took what it
    // had could wrongly go on to the service.
    return {
        {"/checkupdate/updateurl.html", {200, "http://127.0.0.1:{PORT}/svc/check.php", false, 0, {}, 200}},
        {"/svc/check.php", {200, "<status>1</status>"}}};
}

TEST_F(UpdateCheckTest, ASlowlyDrippingServerIsCutOffAtTheCheckDeadline) {
    LoopbackHttpServer server(DrippingRoutes());
    UseServer(server);
    StoreLastCheck(QDate(2026, 3, 1));
    // A byte every 200 ms keeps restarting the transfer timeout of 1000 ms, which therefore does
    // not fire. The deadline for the whole check has to end it after 2000 ms.
    UpdateEnvironment environment = Environment(true, 1000);
    environment.checkDeadlineMs = 2000;
    CUpdateChecker checker(Settings(), environment);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(checker.Check(true));
    // The bound is generous for slow machines. In 20 seconds about 100 bytes arrive, far fewer
    // than in the oversized replies, so the size of the reply does not end the check.
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_FALSE(checker.LastCheckGotReply());
    EXPECT_EQ(server.RequestLines().size(), 1);
    EXPECT_EQ(Key("XVALUE_T"), "26,03,01");
}

TEST_F(UpdateCheckTest, TheUsersWaitStaysResponsiveAndCanBeCancelled) {
    LoopbackHttpServer server(DrippingRoutes());
    UseServer(server);
    StoreLastCheck(QDate(2026, 3, 1));
    UpdateEnvironment environment = Environment();
    // Far enough away that the cancel button, and not the deadline, ends the wait.
    environment.checkDeadlineMs = 120000;
    CUpdateChecker checker(Settings(), environment);
    int ticks = 0;
    QTimer clicker;
    // This timer fires only if the waiting command keeps handling events. Each tick looks for a
    // visible progress dialog and clicks its button, as a user would.
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        ++ticks;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *wait = qobject_cast<QProgressDialog *>(widget); wait && wait->isVisible())
                if (auto *cancel = wait->findChild<QPushButton *>())
                    cancel->click();
    });
    clicker.start(50);
    CheckForUpdatesCommand(checker, app_);
    // More than one tick shows that events were handled throughout the wait and not just once.
    EXPECT_GT(ticks, 1);
    EXPECT_TRUE(checker.LastCheckCancelled());
    EXPECT_FALSE(checker.IsRunning());
    // A user who cancelled is told nothing, neither that there are no updates nor that the check
    // failed.
    EXPECT_TRUE(app_.ShownMessages().empty());
    EXPECT_EQ(Key("XVALUE_T"), "26,03,01");
}

TEST_F(UpdateCheckTest, UserCommandTellsNoUpdatesOnlyAfterAReply) {
    LoopbackHttpServer server(
        {{"/checkupdate/updateurl.html", {200, "http://127.0.0.1:{PORT}/svc/check.php"}},
         {"/svc/check.php", {200, "<status>0</status>"}}});
    UseServer(server);
    StoreLastCheck(QDate(2026, 3, 1));
    {
        CUpdateChecker checker(Settings(), Environment());
        CheckForUpdatesCommand(checker, app_);
    }
    // Six days after the fixed clock, so even the user's check makes no request. The message then
    // has to say that the check failed, because no reply backs a "no updates".
    StoreLastCheck(QDate(2026, 3, 20)); // the clock was set back
    {
        CUpdateChecker checker(Settings(), Environment());
        CheckForUpdatesCommand(checker, app_);
    }
    // The app outlives both checkers and collects their messages in order. Fatal on a mismatch, as
    // the entries are indexed next.
    ASSERT_EQ(app_.ShownMessages().size(), 2u);
    EXPECT_EQ(app_.ShownMessages()[0].text, "No updates found!");
    EXPECT_EQ(app_.ShownMessages()[1].text, "Could not check.");
}

} // namespace
} // namespace lacewyn
