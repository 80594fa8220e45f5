// The program's TWAIN identity: what start-up hands over, where transferred pictures go, and
// that an aborted start or shut-down leaves no session.
#include "startup_test_support.h"

#include <lacewyn/frame/twain_picture_event.h>
#include <lacewyn/startup/twain_session.h>

#include <QEvent>

#include <cstring>
#include <string>

namespace lacewyn::test {
namespace {

// Collects the picture events a window receives.
class PictureCatcher : public QObject {
public:
    explicit PictureCatcher(QObject &window) { window.installEventFilter(this); }
    std::vector<QByteArray> pictures;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        // Other events pass on to the window. Picture events are recorded and stopped here, so the
        // window itself does not handle them.
        if (event->type() != kTwainPictureEvent)
            return false;
        pictures.push_back(static_cast<TwainPictureEvent *>(event)->TakeDib());
        return true;
    }
};

TEST(TwainIdentity, TheProgramIdentifiesItselfAsTheStandardRecordSays) {
    const TwainIdentity id = ProgramTwainIdentity();
    const struct {
        const char *field;
        uint32_t value;
        uint32_t expected;
    } numbers[] = {{"Id", id.Id, 0},
                   {"MajorNum", id.Version.MajorNum, 1},
                   {"MinorNum", id.Version.MinorNum, 0},
                   {"Language", id.Version.Language, 13},
                   {"Country", id.Version.Country, 1},
                   {"ProtocolMajor", id.ProtocolMajor, 1},
                   {"ProtocolMinor", id.ProtocolMinor, 5},
                   {"SupportedGroups", id.SupportedGroups, 3}};
    for (const auto &n : numbers)
        EXPECT_EQ(n.value, n.expected) << n.field;
    const struct {
        const char *field;
        // A reference to the array, not a pointer, keeps sizeof at 34 for the tail check below,
        // and a field of another length would not compile.
        const char (&text)[34];
        const char *expected;
    } texts[] = {{"Info", id.Version.Info, "TMK 4.0"},
                 {"Manufacturer", id.Manufacturer, "Korvane Imaging"},
                 {"ProductFamily", id.ProductFamily, "Vellix"},
                 {"ProductName", id.ProductName, "TMK 4.0"}};
    for (const auto &t : texts) {
        SCOPED_TRACE(t.field);
        EXPECT_STREQ(t.text, t.expected);
        // Zero-filled to the end, as the source manager copies the whole field.
        const size_t used = std::strlen(t.text);
        // For "Vellix", used is 6, so the remaining 28 bytes must all be zero. The strings are
        // built with explicit lengths because a C string comparison would stop at the first zero.
        EXPECT_EQ(std::string(t.text + used, sizeof t.text - used), std::string(sizeof t.text - used, '\0'));
    }
}

TEST_F(StartupTest, AStartIdentifiesToTwainWithTheMainWindowAndShutDownClosesIt) {
    WriteProfile("[INTERFACE]\nWININTERFACE=1\n[WIZARD]\nSHOWONSTART=1\n");
    ASSERT_TRUE(Start());
    // This reference stays usable after ExitInstance below, because app_ itself is destroyed only
    // with the fixture or by another NewApp.
    TwainSession &twain = app_->Twain();
    ASSERT_TRUE(twain.Identified());
    EXPECT_EQ(twain.Owner(), frame_);
    const TwainIdentity expected = ProgramTwainIdentity();
    // Comparing the whole record also covers the bytes after each text's terminator, which a
    // string comparison would miss.
    EXPECT_EQ(std::memcmp(&twain.Identity(), &expected, sizeof expected), 0);

    // A transferred picture and a failed transfer both reach the main window, in order.
    PictureCatcher catcher(*frame_);
    const QByteArray dib(40, '\x01');
    EXPECT_TRUE(twain.DeliverPicture(dib));
    // The empty array stands for the failed transfer. True here means that the window was told,
    // not that there was a picture.
    EXPECT_TRUE(twain.DeliverPicture({}));
    // No event loop runs between the deliveries and this check, so the events must arrive during
    // DeliverPicture itself. The size is asserted because the next lines index the vector.
    ASSERT_EQ(catcher.pictures.size(), 2u);
    EXPECT_EQ(catcher.pictures[0], dib);
    EXPECT_TRUE(catcher.pictures[1].isEmpty());

    // After shut-down a delivery must be refused, and the count staying at 2 shows that no event
    // slipped through.
    app_->ExitInstance();
    EXPECT_FALSE(twain.Identified());
    EXPECT_EQ(twain.Owner(), nullptr);
    EXPECT_FALSE(twain.DeliverPicture(dib));
    EXPECT_EQ(catcher.pictures.size(), 2u);
}

TEST_F(StartupTest, AStartWhoseHostSiteFailsNeverIdentifiesToTwain) {
    WriteProfile("[INTERFACE]\nWININTERFACE=1\n");
    // The host site hook returns this value when start-up calls it, so it has to be set before
    // Start.
    hostAnswer_ = 0;
    EXPECT_FALSE(Start());
    EXPECT_FALSE(app_->Twain().Identified());
    EXPECT_FALSE(app_->Twain().DeliverPicture(QByteArray(8, '\0')));
    // Shut-down is run after the failed start too, so ExitInstance has to cope with a session that
    // was never identified.
    app_->ExitInstance();
}

TEST(TwainSession, AnOwnerThatIsGoneTakesNoPicture) {
    GuiApp();
    TwainSession twain;
    auto owner = std::make_unique<QWidget>();
    twain.SetIdentity(ProgramTwainIdentity(), owner.get());
    // The session must notice by itself that the widget was destroyed. It stays identified while
    // Owner turns null, so Identified alone does not tell whether a picture can be delivered.
    owner.reset();
    EXPECT_TRUE(twain.Identified());
    EXPECT_EQ(twain.Owner(), nullptr);
    EXPECT_FALSE(twain.DeliverPicture(QByteArray(8, '\0')));
}

} // namespace
} // namespace lacewyn::test
