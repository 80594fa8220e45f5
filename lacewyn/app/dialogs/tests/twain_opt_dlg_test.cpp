/*
 * Checks how the TWAIN options dialog picks a source on opening and what it writes back on OK. The
 * tests put a remembered scanner name into the context's options, hand the dialog a function that
 * lists sources, then show or execute it and compare the combo box, the options and the recorded
 * messages. The list function has to be set before the dialog opens, as the list is expected to be
 * complete right after show.
 */
#include "dialogs_test_support.h"

#include <lacewyn/dialogs/twain_opt_dlg.h>

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace lacewyn::test {
namespace {

// Notes whether the watched widget was ever shown.
class ShowSpy : public QObject {
public:
    // The flag belongs to the test, which has to keep it alive while events can still arrive; the
    // parent owns the spy.
    ShowSpy(bool *shown, QObject *parent) : QObject(parent), shown_(shown) {}
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Show)
            *shown_ = true;
        // Returning false lets the event go on to the widget, so watching does not change what the
        // dialog does.
        return false;
    }

private:
    bool *shown_;
};

// Both names begin with "Acme", so a short remembered name can fit both and the order of the list
// decides.
std::vector<QString> AcmeSources() {
    return {QStringLiteral("Acme Flatbed 2000"), QStringLiteral("Acme Cam")};
}

TEST(TwainOptDlg, RememberedNameSelectsTheFirstSourceItBegins) {
    const struct {
        const char *remembered;
        int selected;
    } cases[] = {{"acme f", 0}, {"Acme C", 1}, {"Acme", 0}, {"", -1}, {"Other", -1}};
    // The remembered text is compared as a beginning, ignoring case: "acme f" finds entry 0, "Acme
    // C" entry 1, and "Acme" fits both and takes the first. An empty name selects nothing,
    // although it begins any text.
    for (const auto &c : cases) {
        DialogsContext app;
        app.Options().twainScanner = QString::fromLatin1(c.remembered);
        CTwainOptDlg dlg(nullptr, kTwainModeOptions);
        dlg.SetSourceList(AcmeSources);
        dlg.show();
        EXPECT_EQ(dlg.SourceCombo().count(), 2);
        EXPECT_EQ(dlg.SourceCombo().currentIndex(), c.selected) << c.remembered;
    }
}

TEST(TwainOptDlg, OkWritesOnlyTheScannerAndOnlyFromAnEnabledList) {
    const struct {
        int mode;
        const char *scanner;
    } cases[] = {{kTwainModeOptions, "Acme Cam"}, {kTwainModeScanner, "Acme Cam"}, {kTwainModeOther, "Old"}};
    for (const auto &c : cases) {
        DialogsContext app;
        app.Options().twainScanner = QStringLiteral("Old");
        app.Options().twainCamera = QStringLiteral("Camera");
        app.Options().twainOther = QStringLiteral("Other");
        CTwainOptDlg dlg(nullptr, c.mode);
        dlg.SetSourceList(AcmeSources);
        dlg.show();
        EXPECT_EQ(dlg.SourceCombo().isEnabled(), c.mode != kTwainModeOther);
        // Code can change the selection of a disabled combo box, so the third case has "Acme Cam"
        // selected as well and still has to keep "Old".
        dlg.SourceCombo().setCurrentIndex(1);
        dlg.accept();
        EXPECT_EQ(app.Options().twainScanner, QString::fromLatin1(c.scanner));
        EXPECT_EQ(app.Options().twainCamera, QStringLiteral("Camera"));
        EXPECT_EQ(app.Options().twainOther, QStringLiteral("Other"));
    }
}

TEST(TwainOptDlg, OkWithoutSelectionKeepsTheRememberedScanner) {
    DialogsContext app;
    app.Options().twainScanner = QStringLiteral("Gone Scanner");
    CTwainOptDlg dlg(nullptr, kTwainModeOptions);
    dlg.SetSourceList(AcmeSources);
    dlg.show();
    // The remembered name matches neither source, so nothing is selected and OK has no name to
    // store.
    dlg.accept();
    EXPECT_EQ(app.Options().twainScanner, QStringLiteral("Gone Scanner"));
}

TEST(TwainOptDlg, WithoutSourcesTheMessageAppearsAndTheDialogIsNeverShown) {
    DialogsContext app;
    CTwainOptDlg dlg(nullptr, kTwainModeScanner);
    dlg.SetSourceList([] { return std::vector<QString>{}; });
    bool shown = false;
    // The spy is installed before exec, since a show inside it would otherwise go unnoticed.
    dlg.installEventFilter(new ShowSpy(&shown, &dlg));
    // Nothing in the test closes the dialog: exec has to return by itself.
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_FALSE(shown);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    ASSERT_EQ(app.ShownMessages().size(), 1u);
    EXPECT_EQ(app.ShownMessages()[0].text, QStringLiteral("Can't find any TWAIN device!"));
    EXPECT_TRUE(app.ShownMessages()[0].kvBox);
}

} // namespace
} // namespace lacewyn::test
