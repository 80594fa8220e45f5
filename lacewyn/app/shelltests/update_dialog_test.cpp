// The update notice, offscreen: header, text, buttons and which addresses are opened.
#include "shellnet_test_support.h"

#include "testing/test_appcontext.h"

#include <lacewyn/update/update_checker.h>
#include <lacewyn/update/update_dialog.h>

#include <QApplication>
#include <QTimer>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

// Each test fills an UpdateReply, builds a dialog from it through Dialog and presses its real
// buttons. The opener handed to the dialog records addresses in opened_ instead of starting a
// browser, so the tests can count what would have been opened.
class UpdateDialogTest : public ::testing::Test {
protected:
    void SetUp() override { test::GuiApp(); }

    // The opener captures this, so the dialog must not outlive the fixture. It returns true to
    // report each address as opened.
    std::unique_ptr<CUpdateDlg> Dialog(const UpdateReply &reply) {
        return std::make_unique<CUpdateDlg>(reply, nullptr, [this](const QUrl &url) {
            opened_ << url.toString();
            return true;
        });
    }

    TestAppContext app_{kStandardLook, {{kStrCriticalUpdates, "Critical updates are available"}}};
    // Built from app_, so it must stay declared after it: members are constructed in order and
    // destroyed in reverse.
    ScopedApp current_{app_};
    QStringList opened_;
};

TEST_F(UpdateDialogTest, CriticalReplyWithOneWord) {
    UpdateReply reply;
    reply.status = 2;
    reply.message40 = "Now";
    auto dialog = Dialog(reply);
    EXPECT_EQ(dialog->windowTitle(), "Updates");
    EXPECT_EQ(dialog->Header()->text(), "Critical updates are available");
    EXPECT_EQ(dialog->Text()->toPlainText(), "Now");
    EXPECT_TRUE(dialog->Text()->isReadOnly());
    // The dialog is never shown here, so isVisible() would be false for every button; isHidden()
    // tells whether this one was hidden explicitly.
    EXPECT_TRUE(dialog->MoreInfoButton()->isHidden());
    EXPECT_TRUE(dialog->GetUpdatesButton()->isDefault());
    dialog->GetUpdatesButton()->click();
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(UpdateDialogTest, ShowsTheLongestMessageAsPlainText) {
    UpdateReply reply;
    reply.status = 1;
    reply.message40 = "short";
    reply.message80 = "medium";
    reply.message250 = "<b>long</b> &amp; <a href='x'>link</a>";
    auto dialog = Dialog(reply);
    EXPECT_EQ(dialog->Header()->text(), "Updates are available for your version of software.");
    EXPECT_EQ(dialog->Header()->textFormat(), Qt::PlainText);
    // Equality with the raw string proves the text was not read as HTML, which would drop the tags
    // and turn &amp; into &.
    EXPECT_EQ(dialog->Text()->toPlainText(), reply.message250);
    reply.message250.clear();
    EXPECT_EQ(Dialog(reply)->Text()->toPlainText(), "medium");
    reply = {};
    reply.status = 1;
    EXPECT_EQ(Dialog(reply)->Text()->toPlainText(), "");
}

TEST_F(UpdateDialogTest, OpensOnlyWebAddresses) {
    struct Case {
        const char *address;
        bool opened;
    } const cases[] = {
        {"http://updates.example/get", true},
        {"https://updates.example/get?a=1", true},
        {" https://updates.example/ ", true},
        {"ftp://updates.example/get", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"http://", false},
        {"updates.example", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        opened_.clear();
        UpdateReply reply;
        reply.status = 1;
        reply.moreinfourl = QString::fromLatin1(c.address);
        reply.updateurl = QString::fromLatin1(c.address);
        auto dialog = Dialog(reply);
        // The button depends on an address being present, not on its being acceptable, so refused
        // addresses show it too.
        EXPECT_FALSE(dialog->MoreInfoButton()->isHidden());
        dialog->MoreInfoButton()->click();
        EXPECT_EQ(dialog->result(), 0); // the dialog stays open
        dialog->GetUpdatesButton()->click();
        // Both buttons carry the same address: an accepted one is recorded twice, a refused one
        // not at all.
        EXPECT_EQ(opened_.size(), c.opened ? 2 : 0);
    }
}

TEST_F(UpdateDialogTest, NoticeShowsTheDialogOnlyForANonZeroStatus) {
    QWidget mainWindow;
    QStringList shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = dynamic_cast<CUpdateDlg *>(QApplication::activeModalWidget())) {
            shown << dialog->Text()->toPlainText();
            EXPECT_EQ(dialog->parentWidget(), &mainWindow);
            dialog->reject();
        }
    });
    // OnUpdateNotice blocks while its dialog is open, so the timer must already be running; it
    // fires inside the dialog's own event loop and closes it.
    closer.start(10);
    UpdateReply reply;
    reply.message40 = "quiet";
    // The status keeps its default here, so a message alone must not bring up the dialog.
    OnUpdateNotice(reply, &mainWindow);
    reply.status = 1;
    reply.message40 = "shown";
    OnUpdateNotice(reply, &mainWindow);
    EXPECT_EQ(shown, QStringList{"shown"});
}

TEST_F(UpdateDialogTest, TheProgramHasOneCheckerUntilShutDown) {
    CUpdateChecker::Create();
    CUpdateChecker &checker = CUpdateChecker::Instance();
    CUpdateChecker::Create();
    EXPECT_EQ(&CUpdateChecker::Instance(), &checker);
    EXPECT_EQ(checker.Status(), 0);
    // After this the checker reference dangles. The second call checks that destroying with no
    // instance left is harmless.
    CUpdateChecker::Destroy();
    CUpdateChecker::Destroy();
}

} // namespace
} // namespace lacewyn
