// A command or an event handler that throws does not end the program: the user is told why,
// and the program runs on with its document as it was.
#include "program_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_table.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>

#include <stdexcept>

namespace lacewyn::e2e {
namespace {

// No command of the program has this id.
constexpr int kFailingCommand = 40999;

class FailureTest : public ProgramTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartProgram());
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        OpenPicture(WritePicture(QStringLiteral("kept.png"), picture));
        ASSERT_TRUE(Document().m_pPicture);
        picture_ = Document().m_pPicture.get();
        modified_ = Document().IsModified();
    }

    // The program still answers, and the document is the one it had.
    void ExpectProgramAndDocumentKept() {
        EXPECT_TRUE(Frame().isVisible());
        EXPECT_FALSE(Program().ExitRequested());
        EXPECT_EQ(Document().m_pPicture.get(), picture_);
        EXPECT_EQ(Document().IsModified(), modified_);
        EXPECT_EQ(Document().m_strPicturePath, TestFile(QStringLiteral("kept.png")));
        EXPECT_TRUE(RunCommand(kFitInWindow)) << "the program takes commands again";
    }

    const void *picture_ = nullptr;
    bool modified_ = false;
};

TEST_F(FailureTest, AnExceptionInACommandIsShownAndTheProgramKeepsItsDocument) {
    CommandTable &table = Frame().Commands();
    ASSERT_FALSE(table.Has(kFailingCommand));
    table.Register(kFailingCommand,
                   {.run = [](int) { throw std::runtime_error("The stitch count overflowed."); }});
    table.Action(kFailingCommand, QStringLiteral("Fail"));
    {
        NextMessageBox box(QMessageBox::Ok);
        EXPECT_TRUE(RunCommand(kFailingCommand));
        EXPECT_EQ(box.Text(), QStringLiteral("The stitch count overflowed."));
    }
    ExpectProgramAndDocumentKept();
}

// Throws from the view's event handling, as a paint or mouse handler might.
class ThrowingFilter : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::User)
            throw std::runtime_error("The view could not be drawn.");
        return false;
    }
};

TEST_F(FailureTest, AnExceptionInAnEventHandlerIsShownAndTheProgramKeepsItsDocument) {
    ThrowingFilter filter;
    View().viewport()->installEventFilter(&filter);
    {
        NextMessageBox box(QMessageBox::Ok);
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(View().viewport(), &event);
        EXPECT_EQ(box.Text(), QStringLiteral("The view could not be drawn."));
    }
    View().viewport()->removeEventFilter(&filter);
    ExpectProgramAndDocumentKept();
}

} // namespace
} // namespace lacewyn::e2e
