#pragma once
// The real program, started in this process as main starts it (its application object, context,
// string table, services, start-up steps and frame), offscreen, for tests that drive it through
// its frame and commands. Each test starts it once and the fixture ends it in order.
//
//   TEST_F(ProgramTest, SomethingTheUserDoes) {
//       StartProgram();
//       OpenPicture(WritePicture("quadrants.png", image));
//       EXPECT_TRUE(RunCommand(kRotatePopup));
//       const QImage shown = GrabView();
//   }
#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/services/program_context.h>
#include <lacewyn/startup/lacewyn40_app.h>
#include <lacewyn/view/lacewyn40_view.h>

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

class QTimer;
class QWidget;

namespace lacewyn {
class ProgramApplication;
} // namespace lacewyn

namespace lacewyn::e2e {

// The program's file in the build, beside its INI file, libraries, brands and font.
QString ProgramPath();
// The one application object of the test process, the program's own.
ProgramApplication &Application();

// Names path in a file dialog and accepts it, as a user types the name.
void AnswerFileDialog(QWidget &modal, const QString &path);

// Acts on the next modal dialog of the given type once it shows (during the command that opens
// it); the test fails when none showed by the time this object goes.
class NextModal {
public:
    using Act = std::function<void(QWidget &modal)>;
    // typeName: a QObject class name such as "QMessageBox" or "QFileDialog"; empty takes any.
    explicit NextModal(Act act, const char *typeName = nullptr);
    ~NextModal();
    NextModal(const NextModal &) = delete;
    NextModal &operator=(const NextModal &) = delete;

    bool Answered() const { return answered_; }

private:
    std::unique_ptr<QTimer> poll_;
    bool answered_ = false;
};

// Answers the next message box with a standard button (QMessageBox::StandardButton) and keeps its
// text.
class NextMessageBox {
public:
    explicit NextMessageBox(int standardButton);
    const QString &Text() const { return text_; }
    bool Answered() const { return modal_.Answered(); }

private:
    QString text_;
    NextModal modal_;
};

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest();
    ~ProgramTest() override;
    void TearDown() override;

    // Starts the program with these arguments. look: the profile holds this look already, as
    // after an earlier start; nullopt: a first start, whose look question must be answered by
    // the test (NextModal on "lacewyn::CInterfaceDlg"). Answers whether start-up went through.
    bool StartProgram(const QStringList &arguments = {QStringLiteral("-nologo")},
                      std::optional<int> look = kStandardLook);
    // Whether start-up shows the start dialog, as on a machine where it was never switched off.
    bool startDialogAtStart = false;
    // Ends the running program in order, asking nothing, as at the end of each test.
    void EndProgram();

    CLacewyn40App &Program() const;
    ProgramContext &Context() const;
    CMainFrame &Frame() const;
    CLacewyn40Doc &Document() const;
    CLacewyn40View &View() const;

    // Runs a command as its menu item does (through its action when it has one); answers
    // whether its rules let it run.
    bool RunCommand(int id);
    // Lets queued work (posted commands, layout, repaints) happen.
    static void Settle();

    // Opens a picture through the Load Picture command and its file dialog; a project through
    // the Open Project command and its file dialog.
    void OpenPicture(const QString &path);
    void OpenProject(const QString &path);
    // A picture opened and converted to a symbol chart, so that the chart's bars and palettes
    // are up.
    void OpenChart();
    // Saves the picture through Save Picture As... and its file dialog.
    void SavePictureAs(const QString &path);

    // What the pattern view shows now, at its size on screen.
    QImage GrabView() const;

    // A file of the test's own folder, holding image (written in the format of its suffix).
    QString WritePicture(const QString &name, const QImage &image) const;
    QString TestFile(const QString &name) const { return files_.filePath(name); }

private:
    QTemporaryDir files_;
    std::unique_ptr<ProgramContext> context_;
    std::unique_ptr<ScopedApp> scope_;
    std::unique_ptr<CLacewyn40App> program_;
};

} // namespace lacewyn::e2e
