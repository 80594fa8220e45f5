// Opening and saving projects: the atomic writer's failures, refused and unreadable files, the
// name Save As proposes and what a save remembers.
#include "doc/doc_fixtures.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/files/file_command_ids.h>
#include <lacewyn/commands/files/file_commands.h>
#include <lacewyn/commands/files/project_documents.h>
#include <lacewyn/document/project/recent_projects.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/document/project/project_file.h>

#include <platform/atomicfile/file_ops.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <read_only_folder.h>
#include <unistd.h>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace file_commands;

// The step of an atomic save that is to fail, in the order in which the steps happen.
enum class Fault { None, Create, Write, Sync, Rename };

// The system's calls, one of which fails as a full or read-only disk would make it fail.
class FailingOps : public platform::FileOps {
public:
    // The steps other than the chosen one go through to the real system, so a failed Write leaves
    // a real temporary file behind that the writer has to remove.
    explicit FailingOps(Fault fault, int error = EIO) : fault_(fault), error_(error) {}
    int CreateTemporary(std::string &path) override {
        return Fails(Fault::Create) ? -1 : FileOps::CreateTemporary(path);
    }
    ssize_t Write(int fd, const void *data, size_t size) override {
        return Fails(Fault::Write) ? -1 : FileOps::Write(fd, data, size);
    }
    int Sync(int fd) override { return Fails(Fault::Sync) ? -1 : FileOps::Sync(fd); }
    int Rename(const char *from, const char *to) override {
        return Fails(Fault::Rename) ? -1 : FileOps::Rename(from, to);
    }

private:
    // Behaves like a failing system call: errno is set just for the chosen step, and the caller
    // then returns -1. With Fault::None no step matches, as the overrides never ask about it.
    bool Fails(Fault step) const {
        if (step != fault_)
            return false;
        errno = error_;
        return true;
    }
    Fault fault_;
    int error_;
};

QByteArray ReadAll(const QString &path) {
    QFile file(path);
    // A file that is missing or cannot be opened reads as empty, so a comparison with the saved
    // bytes fails if the old project was deleted.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps a 6 by 4 chart in memory and an unrelated 2 by 2 project on disk. As they differ, any
// write over the file changes its bytes, and opening it changes the chart's size.
class ProjectDocumentsTest : public DocTest {
protected:
    ProjectDocumentsTest() {
        doc = NewChart(6, 4);
        SetCell(doc->m_layers[0]->first, 1, 1, {1, 0, 0});
        // The cell was changed directly in the layer, so the chart's image has to be rebuilt to
        // agree with it.
        doc->RebuildStitchImage();
        existing = folder.filePath(QStringLiteral("rose.cse"));
        SaveProjectFile(*NewChart(2, 2), existing);
        existingBytes = ReadAll(existing);
    }

    // Builds commands on the current document for a single use. The ops object stays the caller's
    // and must outlive the returned commands.
    std::unique_ptr<FileCommands> Commands(platform::FileOps *ops = nullptr) {
        return std::make_unique<FileCommands>(*doc, services,
                                              FileCommandHost{.askSaveName =
                                                                  [this](QString &path) {
                                                                      // The path carries the proposed name in and the
                                                                      // chosen one out. With an empty answer it is left as
                                                                      // it was and false reports the cancel.
                                                                      proposed << path;
                                                                      if (answer.isEmpty())
                                                                          return false;
                                                                      path = answer;
                                                                      return true;
                                                                  },
                                                              .fileOps = ops});
    }
    // Hidden files are listed too, so a temporary file whose name starts with a dot cannot be
    // overlooked.
    QStringList FolderEntries() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }
    QString Wizard(const QString &key) {
        return t.app.Settings().GetProfileString(QStringLiteral("WIZARD"), key);
    }

    QTemporaryDir folder;
    QString existing;
    QByteArray existingBytes;
    ServiceRegistry services;
    std::unique_ptr<CLacewyn40Doc> doc;
    QString answer;
    QStringList proposed;
};

// Whichever step fails, the save must look as if it had never been tried, except for one message
// to the user.
TEST_F(ProjectDocumentsTest, AFailedSaveKeepsTheOldFilePathAndModifiedFlag) {
    const struct {
        const char *name;
        Fault fault;
        int command;
    } cases[] = {
        {"no room for the temporary", Fault::Create, kSaveProject},
        {"disk full while writing", Fault::Write, kSaveProject},
        {"sync fails", Fault::Sync, kSaveProject},
        {"rename fails", Fault::Rename, kSaveProject},
        // Save As over the user's existing project must not delete it either.
        {"save as over an existing project", Fault::Write, kSaveProjectAs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = QStringLiteral("/elsewhere/old.cse");
        // Save writes to the document's own path, so that has to be the existing file. Save As
        // gets the file from the answer, and a different path shows that the document keeps its
        // old one.
        doc->SetPathName(c.command == kSaveProject ? existing : before);
        doc->SetModifiedFlag(true);
        answer = existing;
        // Messages pile up over the cases, so each case expects one more than it started with.
        const size_t shown = t.app.ShownMessages().size();
        FailingOps ops(c.fault);

        // True although the save fails: it says that the command ran, not that the file was
        // written.
        EXPECT_TRUE(Commands(&ops)->Run(c.command));

        EXPECT_EQ(ReadAll(existing), existingBytes);
        // The old project is the single entry, so the temporary file has been removed as well.
        EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("rose.cse")});
        EXPECT_EQ(doc->GetPathName(), c.command == kSaveProject ? existing : before);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(t.app.ShownMessages().size(), shown + 1);
        EXPECT_TRUE(Wizard(QStringLiteral("LASTPROJECT")).isEmpty());
    }
}

TEST_F(ProjectDocumentsTest, SavingIntoAReadOnlyFolderKeepsTheOldFile) {
    doc->SetPathName(existing);
    doc->SetModifiedFlag(true);
    {
        // The folder is read-only for the length of this block. Failure() is checked first,
        // because a folder that still took files would let the save succeed and the test would say
        // nothing about refusal.
        const platform::testing::ReadOnlyFolder readOnly(QFile::encodeName(folder.path()).toStdString());
        ASSERT_EQ(readOnly.Failure(), "");
        Commands()->Run(kSaveProject);
    }
    EXPECT_EQ(ReadAll(existing), existingBytes);
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("rose.cse")});
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(t.app.ShownMessages().empty());
}

// The document has no path yet, so plain Save asks for a name just as Save As does.
TEST_F(ProjectDocumentsTest, SaveAsProposesTheTitleAndRemembersTheProject) {
    doc->SetTitle(QStringLiteral("Rose; garden"));
    doc->SetModifiedFlag(true);
    answer = folder.filePath(QStringLiteral("garden.cse"));

    Commands()->Run(kSaveProject);

    // The title is cut at the semicolon and given the project extension: "Rose; garden" becomes
    // Rose.cse.
    EXPECT_EQ(proposed, QStringList{QStringLiteral("Rose.cse")});
    EXPECT_EQ(doc->GetPathName(), answer);
    // The title now follows the file that was chosen, not the text it had before.
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("garden.cse"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Wizard(QStringLiteral("LASTPROJECT")), answer);
    EXPECT_EQ(ReadRecentProjects(t.app.Settings()), QStringList{answer});
    // Reads the file back into a separate document, to show that the stitched cell reached the
    // disk.
    auto back = LoadDetachedProjectFile(answer);
    EXPECT_EQ(Cell(back->m_layers[0]->first, 1, 1), Cell(doc->m_layers[0]->first, 1, 1));
}

TEST_F(ProjectDocumentsTest, SaveAsProposesThePathAndCancelChangesNothing) {
    doc->SetPathName(existing);
    doc->SetModifiedFlag(true);
    // The answer was left empty, so the dialog is cancelled. A document with a path proposes that
    // whole path, not a name made from its title, and a cancel is no error to report.
    Commands()->Run(kSaveProjectAs);
    EXPECT_EQ(proposed, QStringList{existing});
    EXPECT_EQ(ReadAll(existing), existingBytes);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(t.app.ShownMessages().empty());
}

TEST_F(ProjectDocumentsTest, OpenRefusesOtherFilesSilentlyAndKeepsTheProjectOnBadOnes) {
    const QString picture = folder.filePath(QStringLiteral("photo.jpg"));
    const QString broken = folder.filePath(QStringLiteral("broken.cse"));
    QFile(picture).open(QIODevice::WriteOnly);
    QFile file(broken);
    file.open(QIODevice::WriteOnly);
    // Half of a valid project: it begins correctly and ends too soon, so the failure comes after
    // reading has started.
    file.write(existingBytes.left(existingBytes.size() / 2));
    file.close();
    doc->SetPathName(QStringLiteral("/projects/current.cse"));
    doc->SetModifiedFlag(true);
    // Kept to compare addresses: a refused file must leave this very chart in place, not an equal
    // one built anew.
    KvWA2000::WA *chart = doc->m_pStitchImage.get();

    const struct {
        QString path;
        // A file with another extension is turned away without a text, while a damaged or absent
        // project has to explain itself.
        bool errorShown;
    } cases[] = {{picture, false}, {broken, true}, {folder.filePath(QStringLiteral("absent.cse")), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        EXPECT_FALSE(OpenProjectDocument(*doc, c.path, &error));
        EXPECT_EQ(!error.isEmpty(), c.errorShown);
        EXPECT_EQ(doc->m_pStitchImage.get(), chart);
        EXPECT_EQ(doc->GetPathName(), QStringLiteral("/projects/current.cse"));
        EXPECT_TRUE(doc->IsModified());
    }
    EXPECT_TRUE(Wizard(QStringLiteral("LASTPROJECT")).isEmpty());
}

TEST_F(ProjectDocumentsTest, OpenTakesTheProjectAndRemembersIt) {
    // The extension is recognised in capitals too, and the path and title keep the spelling they
    // were opened with.
    const QString upper = folder.filePath(QStringLiteral("ROSE.CSE"));
    QFile::copy(existing, upper);
    QString error;
    ASSERT_TRUE(OpenProjectDocument(*doc, upper, &error)) << error.toStdString();
    EXPECT_EQ(doc->GetPathName(), upper);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("ROSE.CSE"));
    EXPECT_FALSE(doc->IsModified());
    // The 2 by 2 chart from the file has taken the place of the 6 by 4 one.
    EXPECT_EQ(doc->ChartRect().size(), QSize(2, 2));
    EXPECT_EQ(Wizard(QStringLiteral("LASTPROJECT")), upper);
}

} // namespace
} // namespace lacewyn
