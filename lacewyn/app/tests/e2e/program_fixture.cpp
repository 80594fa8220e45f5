#include "program_fixture.h"

#include "lacewyn_test_paths.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/services/profile_store.h>
#include <lacewyn/startup/program_application.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

namespace lacewyn::e2e {
namespace {

// How often a pending answer looks for its dialog.
constexpr int kModalPollMs = 10;

// Every start begins from what the program finds on a machine where it never ran (or ran once,
// when the look is already chosen): no profile and no per-user data.
void ForgetEarlierRuns() {
    const QString title = QStringLiteral("Korvane Lacewyn 4.5");
    QFile::remove(OpenProfileSettings(title)->fileName());
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + title)
        .removeRecursively();
}

void SeedLook(int look) {
    const auto settings = OpenProfileSettings(QStringLiteral("Korvane Lacewyn 4.5"));
    settings->setValue(QStringLiteral("INTERFACE/WININTERFACE"), look);
    settings->sync();
}

void SeedStartDialogOff() {
    const auto settings = OpenProfileSettings(QStringLiteral("Korvane Lacewyn 4.5"));
    settings->setValue(QStringLiteral("WIZARD/SHOWONSTART"), 1);
    settings->sync();
}

} // namespace

void AnswerFileDialog(QWidget &modal, const QString &path) {
    auto &dialog = static_cast<QFileDialog &>(modal);
    // Typed into the name box as a user does: selectFile() leaves the box alone while it has the
    // focus, as it does when the dialog opens a second time. No check of the dialog's own either:
    // its file-not-found box would take the answer meant for the program's next message.
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (name)
        name->setText(QFileInfo(path).absoluteFilePath());
    else
        dialog.selectFile(QFileInfo(path).absoluteFilePath());
    QMetaObject::invokeMethod(&dialog, "done", Q_ARG(int, QDialog::Accepted));
}

QString ProgramPath() {
    return QStringLiteral(LACEWYN_BIN_DIR "/lacewyn");
}

ProgramApplication &Application() {
    static int argc = 1;
    static char name[] = "lacewyn";
    static char *argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics may already be gone when the process exits.
    static auto *app = new ProgramApplication(argc, argv);
    return *app;
}

NextModal::NextModal(Act act, const char *typeName) : poll_(std::make_unique<QTimer>()) {
    poll_->setInterval(kModalPollMs);
    QObject::connect(poll_.get(), &QTimer::timeout, [this, act = std::move(act), typeName] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || (typeName && *typeName && !modal->inherits(typeName)))
            return;
        poll_->stop();
        answered_ = true;
        act(*modal);
    });
    poll_->start();
}

NextModal::~NextModal() {
    EXPECT_TRUE(answered_) << "the expected dialog never showed";
}

NextMessageBox::NextMessageBox(int standardButton)
    : modal_(
          [this, standardButton](QWidget &modal) {
              auto &box = static_cast<QMessageBox &>(modal);
              text_ = box.text();
              QAbstractButton *button = box.button(static_cast<QMessageBox::StandardButton>(standardButton));
              ASSERT_NE(button, nullptr) << "the message box has no such button: " << text_.toStdString();
              button->click();
          },
          "QMessageBox") {}

ProgramTest::ProgramTest() {
    Application();
}

ProgramTest::~ProgramTest() = default;

void ProgramTest::TearDown() {
    EndProgram();
}

bool ProgramTest::StartProgram(const QStringList &arguments, std::optional<int> look) {
    EndProgram();
    ForgetEarlierRuns();
    if (look)
        SeedLook(*look);
    // The start dialog would wait for an answer at every start; only the tests of it want it.
    if (!startDialogAtStart)
        SeedStartDialogOff();
    // As main: the context of the program's own file, current for the whole run, and the
    // application object with the program's own start-up environment.
    context_ = std::make_unique<ProgramContext>(ProgramPath());
    scope_ = std::make_unique<ScopedApp>(*context_);
    program_ = std::make_unique<CLacewyn40App>(*context_, StartupEnvironment::Program());
    const bool started = program_->InitInstance(arguments);
    if (started)
        Settle();
    return started;
}

void ProgramTest::EndProgram() {
    if (!program_)
        return;
    if (program_->Frame()) {
        // Nothing is asked at the end of a test: an unsaved project is thrown away.
        if (CLacewyn40Doc *doc = program_->Document())
            doc->SetModifiedFlag(false);
        EXPECT_TRUE(program_->ExitCommand(false));
        QApplication::exec();
    }
    program_->ExitInstance();
    program_.reset();
    scope_.reset();
    context_.reset();
}

CLacewyn40App &ProgramTest::Program() const {
    return *program_;
}

ProgramContext &ProgramTest::Context() const {
    return *context_;
}

CMainFrame &ProgramTest::Frame() const {
    auto *frame = qobject_cast<CMainFrame *>(program_->MainWindow());
    if (!frame)
        throw std::logic_error("the program has no main frame");
    return *frame;
}

CLacewyn40Doc &ProgramTest::Document() const {
    return *program_->Document();
}

CLacewyn40View &ProgramTest::View() const {
    CLacewyn40View *view = Frame().View();
    if (!view)
        throw std::logic_error("the main frame has no view");
    return *view;
}

bool ProgramTest::RunCommand(int id) {
    CommandTable &table = Frame().Commands();
    bool ran = false;
    const QMetaObject::Connection watch = QObject::connect(&table, &CommandTable::commandRan,
                                                           [&ran, id](int done) { ran = ran || done == id; });
    // Menus and buttons show the rules' state of the last pass; a click finds them current.
    table.UpdateAll();
    if (QAction *action = table.FindAction(id))
        action->trigger();
    else
        table.Run(id);
    QObject::disconnect(watch);
    Settle();
    return ran;
}

void ProgramTest::Settle() {
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

void ProgramTest::OpenPicture(const QString &path) {
    NextModal answer([path](QWidget &modal) { AnswerFileDialog(modal, path); }, "QFileDialog");
    EXPECT_TRUE(RunCommand(kPictureFromDisk)) << "Load Picture is disabled";
}

void ProgramTest::SavePictureAs(const QString &path) {
    NextModal answer([path](QWidget &modal) { AnswerFileDialog(modal, path); }, "QFileDialog");
    EXPECT_TRUE(RunCommand(kSavePictureAs)) << "Save Picture As is disabled";
}

void ProgramTest::OpenChart() {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            picture.setPixel(x, y, qRgb(200, 40, 40));
    OpenPicture(WritePicture(QStringLiteral("chart.png"), picture));
    ASSERT_TRUE(Document().m_pPicture);
    if (Document().m_bPictureEditing) {
        ASSERT_TRUE(RunCommand(kFinishEditing));
    }
    ASSERT_TRUE(RunCommand(kSymbolChart));
    ASSERT_TRUE(Document().m_pStitchImage);
    Settle();
}

void ProgramTest::OpenProject(const QString &path) {
    NextModal answer([path](QWidget &modal) { AnswerFileDialog(modal, path); }, "QFileDialog");
    EXPECT_TRUE(RunCommand(kOpenProject)) << "Open Project is disabled";
}

QImage ProgramTest::GrabView() const {
    Settle();
    return View().viewport()->grab().toImage();
}

QString ProgramTest::WritePicture(const QString &name, const QImage &image) const {
    const QString path = files_.filePath(name);
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
}

} // namespace lacewyn::e2e
