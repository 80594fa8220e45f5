/*
 * Runs the writer against real files in a fresh folder per test and checks both the target's
 * contents and the folder's full listing, so a forgotten temporary shows up. InjectingOps sits
 * between the writer and the real calls to make one chosen step fail. Two parameterised suites
 * cover failures before the new file is in place and the no-replace commit; the remaining tests
 * use single scenarios, many of them with the real system calls.
 */
#include <platform/atomicfile/atomic_file.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::AtomicFile;
using platform::AtomicFileError;
using platform::CommitMode;

namespace {

// None matches no call, so it injects no failure, though writes are still shortened and
// interrupted.
enum class Step { None, Create, Write, Chmod, Sync, Rename, RenameNoReplace, Link, SyncFolder };

// Fails the chosen step with the chosen errno; writes at most a few bytes at a time and is
// interrupted now and then, so the writer's loops are exercised.
class InjectingOps : public platform::FileOps {
public:
    explicit InjectingOps(Step failAt, int error = EIO) : failAt_(failAt), error_(error) {}
    int CreateTemporary(std::string &path) override {
        return Check(Step::Create) ? FileOps::CreateTemporary(path) : -1;
    }
    ssize_t Write(int fd, const void *data, size_t size) override {
        if (!Check(Step::Write))
            return -1;
        // Calls 3, 6, 9 and so on report EINTR without writing. Sending 18 bytes from a fresh
        // object thus takes eight calls: six that write three bytes each and two interrupted ones.
        if (++writes_ % 3 == 0) {
            errno = EINTR;
            return -1;
        }
        return FileOps::Write(fd, data, std::min<size_t>(size, 3));
    }
    int Chmod(int fd, mode_t mode) override { return Check(Step::Chmod) ? FileOps::Chmod(fd, mode) : -1; }
    int Sync(int fd) override { return Check(Step::Sync) ? FileOps::Sync(fd) : -1; }
    int Rename(const char *from, const char *to) override {
        return Check(Step::Rename) ? FileOps::Rename(from, to) : -1;
    }
    int RenameNoReplace(const char *from, const char *to) override {
        return Check(Step::RenameNoReplace) ? FileOps::RenameNoReplace(from, to) : -1;
    }
    int Link(const char *from, const char *to) override {
        return Check(Step::Link) ? FileOps::Link(from, to) : -1;
    }
    int SyncFolder(const char *folder) override {
        return Check(Step::SyncFolder) ? FileOps::SyncFolder(folder) : -1;
    }

private:
    // On the chosen step it sets errno and the override answers -1 without making the real call,
    // so an injected failure has no effect on disk. The step fails every time it is reached, not
    // just once.
    bool Check(Step step) {
        if (step != failAt_)
            return true;
        errno = error_;
        return false;
    }
    Step failAt_;
    int error_;
    int writes_ = 0;
};

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override {
        // A folder of its own: parameterised test names hold a "/".
        std::string folder = (fs::temp_directory_path() / "atomicfile-XXXXXX").string();
        // mkdtemp fills in the X's in place, so folder holds the real path afterwards.
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        folder_ = folder;
        target_ = folder_ / "chart.cse";
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::string Read(const fs::path &path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Put(const fs::path &path, std::string_view text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Lists every name in the folder, so comparing with the expected set catches leftovers as well
    // as missing files.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto &entry : fs::directory_iterator(folder_))
            names.insert(entry.path().filename().string());
        return names;
    }
    static mode_t ModeOf(const fs::path &path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }
    // Writes in two halves, so the second call must continue where the first ended; "new contents"
    // goes out as two pieces of six bytes.
    static void Save(const fs::path &target, std::string_view text, CommitMode mode, platform::FileOps &ops) {
        AtomicFile file(target, "~vx", mode, ops);
        file.Write(text.substr(0, text.size() / 2));
        file.Write(text.substr(text.size() / 2));
        file.Commit();
    }

    fs::path folder_;
    fs::path target_;
};

TEST_F(AtomicFileTest, ReplacesTheTargetAndLeavesNothingElse) {
    Put(target_, "old contents");
    InjectingOps ops(Step::None);
    Save(target_, "new contents, longer than a few bytes", CommitMode::Replace, ops);
    EXPECT_EQ(Read(target_), "new contents, longer than a few bytes");
    EXPECT_EQ(Entries(), std::set<std::string>{"chart.cse"});
}

TEST_F(AtomicFileTest, TemporaryLiesBesideTheTargetWithThePrefix) {
    // Never committed, so the destructor takes the temporary away at the end of the test.
    AtomicFile file(target_, "~vx");
    EXPECT_EQ(file.TemporaryPath().parent_path(), folder_);
    EXPECT_EQ(file.TemporaryPath().filename().string().rfind("~vx", 0), 0u);
    EXPECT_TRUE(fs::exists(file.TemporaryPath()));
}

TEST_F(AtomicFileTest, KeepsTheOldFilesMode) {
    Put(target_, "old");
    // These bits make 0640, which differs from the 0600 of a fresh temporary and from the 0644
    // that a umask of 022 would give, so a match there shows the mode was copied.
    fs::permissions(target_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(platform::WriteFileAtomically(target_, "new"));
    EXPECT_EQ(ModeOf(target_), 0640u);
}

TEST_F(AtomicFileTest, NewFileGetsTheDefaultModeOfTheUmask) {
    // The umask belongs to the whole process, so it is put back before the first assertion that
    // could leave the test early. 0666 & ~027 gives the 0640 expected below.
    const mode_t previous = ::umask(027);
    const bool written = platform::WriteFileAtomically(target_, "new");
    ::umask(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(ModeOf(target_), 0640u);
}

TEST_F(AtomicFileTest, AbandonedWriterRemovesItsTemporary) {
    Put(target_, "old");
    {
        // Leaving this block without Commit runs the destructor, which must drop the half-written
        // file.
        AtomicFile file(target_);
        file.Write("half a file");
    }
    EXPECT_EQ(Read(target_), "old");
    EXPECT_EQ(Entries(), std::set<std::string>{"chart.cse"});
}

TEST_F(AtomicFileTest, StreamsSeeksAndReadsBackThroughItsDescriptor) {
    Put(target_, "old");
    AtomicFile file(target_);
    const int fd = file.Descriptor();
    ASSERT_GE(fd, 0);
    // "header:" takes offsets 0 to 6, so the four question marks start at offset 7, and the 16
    // bytes leave the file position at 16.
    ASSERT_EQ(::write(fd, "header:????;body", 16), 16);
    // A writer that learns a size only at the end goes back to fill it in, then reads it back.
    ASSERT_EQ(::pwrite(fd, "0016", 4, 7), 4);
    char back[4] = {};
    ASSERT_EQ(::pread(fd, back, 4, 7), 4);
    EXPECT_EQ(std::string_view(back, 4), "0016");
    // pwrite and pread do not move the file position, so this lands at offset 16, right after
    // "body".
    file.Write(";tail");
    // Nothing reaches the target before Commit, even though the temporary has been written several
    // times.
    EXPECT_EQ(Read(target_), "old");
    file.Commit();
    EXPECT_EQ(file.Descriptor(), -1);
    EXPECT_EQ(Read(target_), "header:0016;body;tail");
    EXPECT_EQ(Entries(), std::set<std::string>{"chart.cse"});
}

TEST_F(AtomicFileTest, WritesThroughASymbolicLink) {
    const fs::path real = folder_ / "real.ini";
    Put(real, "old");
    fs::create_symlink(real, target_);
    ASSERT_TRUE(platform::WriteFileAtomically(target_, "new"));
    // Renaming over the unresolved path would have turned the link into a regular file.
    EXPECT_TRUE(fs::is_symlink(target_));
    EXPECT_EQ(Read(real), "new");
}

// One step to fail under one commit mode; the name becomes the test's suffix and its printed form.
struct FailureCase {
    const char *name;
    CommitMode mode;
    Step failAt;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const FailureCase &c, std::ostream *os) {
    *os << c.name;
}

class AtomicFileFailureTest : public AtomicFileTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(AtomicFileFailureTest, LeavesTheOldFileIntactAndNoTemporary) {
    const FailureCase &c = GetParam();
    // Replace cases start with an old file that must survive; NoReplace cases start empty, so the
    // folder must be empty again afterwards.
    const bool hadOldFile = c.mode == CommitMode::Replace;
    if (hadOldFile)
        Put(target_, "old contents");
    InjectingOps ops(c.failAt);
    try {
        Save(target_, "new contents", c.mode, ops);
        // Reached only if Save returned normally, which would mean the failure was swallowed.
        FAIL() << "no failure reported";
    } catch (const AtomicFileError &failure) {
        // InjectingOps defaults to EIO, which compares equal to io_error, so the original errno
        // must survive the cleanup.
        EXPECT_EQ(failure.code(), std::errc::io_error);
        EXPECT_NE(std::string(failure.what()).find("chart.cse"), std::string::npos) << failure.what();
    }
    if (hadOldFile) {
        EXPECT_EQ(Read(target_), "old contents");
        EXPECT_EQ(Entries(), std::set<std::string>{"chart.cse"});
    } else {
        EXPECT_TRUE(Entries().empty());
    }
}

// SyncFolder is left out because by then the old file has been replaced, and Link because it is
// reached only after RenameNoReplace has failed, while InjectingOps fails a single step.
INSTANTIATE_TEST_SUITE_P(Steps, AtomicFileFailureTest,
                         testing::Values(FailureCase{"Create", CommitMode::Replace, Step::Create},
                                         FailureCase{"Write", CommitMode::Replace, Step::Write},
                                         FailureCase{"Chmod", CommitMode::Replace, Step::Chmod},
                                         FailureCase{"Sync", CommitMode::Replace, Step::Sync},
                                         FailureCase{"Rename", CommitMode::Replace, Step::Rename},
                                         FailureCase{"NoReplaceWrite", CommitMode::NoReplace, Step::Write},
                                         FailureCase{"NoReplaceSync", CommitMode::NoReplace, Step::Sync},
                                         FailureCase{"NoReplaceRename", CommitMode::NoReplace,
                                                     Step::RenameNoReplace}),
                         [](const auto &info) { return std::string(info.param.name); });

// The one failure that leaves the new contents in place: the rename is done, so the error only
// reports that it may not survive a crash.
TEST_F(AtomicFileTest, FolderSyncFailureIsReportedAfterTheNewFileIsInPlace) {
    InjectingOps ops(Step::SyncFolder);
    EXPECT_THROW(Save(target_, "new", CommitMode::Replace, ops), AtomicFileError);
    EXPECT_EQ(Read(target_), "new");
    EXPECT_EQ(Entries(), std::set<std::string>{"chart.cse"});
}

TEST_F(AtomicFileTest, RealRenameFailureOverAFolderLeavesNoTemporary) {
    // A regular file cannot be renamed over a directory, so the real rename fails here without
    // injection, after the temporary was fully written.
    fs::create_directory(target_);
    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(target_, "new", "~vx", CommitMode::Replace, &error));
    EXPECT_NE(error.find("chart.cse"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(target_));
    EXPECT_EQ(Entries(), std::set<std::string>{"chart.cse"});
}

TEST_F(AtomicFileTest, MissingFolderFailsBeforeAnythingIsWritten) {
    std::string error;
    // The temporary goes into the target's own folder, so creating it fails when that folder does
    // not exist.
    EXPECT_FALSE(platform::WriteFileAtomically(folder_ / "missing" / "a.ini", "x", "~vx", CommitMode::Replace,
                                               &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(Entries().empty());
}

TEST_F(AtomicFileTest, BadPrefixIsRefused) {
    // The slash is rejected before any temporary is created, so nothing appears here.
    EXPECT_THROW(AtomicFile(target_, "../x"), AtomicFileError);
    EXPECT_TRUE(Entries().empty());
}

// The first Write fails in the injected call and removes the temporary. The second Write and the
// Commit are then refused by the finished_ check, before any system call.
TEST_F(AtomicFileTest, WriteAfterAFailureIsRefused) {
    InjectingOps ops(Step::Write);
    AtomicFile file(target_, "~vx", CommitMode::Replace, ops);
    EXPECT_THROW(file.Write("x"), AtomicFileError);
    EXPECT_THROW(file.Write("x"), AtomicFileError);
    EXPECT_THROW(file.Commit(), AtomicFileError);
    EXPECT_TRUE(Entries().empty());
}

// Picks which no-replace path runs, rename or link, and whether a target is already there.
struct NoReplaceCase {
    const char *name;
    Step failAt; // EINVAL here stands for a file system without RENAME_NOREPLACE
    bool targetExists;
};

void PrintTo(const NoReplaceCase &c, std::ostream *os) {
    *os << c.name;
}

class AtomicFileNoReplaceTest : public AtomicFileTest, public testing::WithParamInterface<NoReplaceCase> {};

TEST_P(AtomicFileNoReplaceTest, NeverOverwrites) {
    const NoReplaceCase &c = GetParam();
    if (c.targetExists)
        Put(target_, "existing");
    // EINVAL from RenameNoReplace sends the writer on to Link, which is not injected and really
    // runs. With Step::None the error value goes unused.
    InjectingOps ops(c.failAt, EINVAL);
    if (c.targetExists) {
        try {
            Save(target_, "copy", CommitMode::NoReplace, ops);
            FAIL() << "overwrote the target";
        } catch (const AtomicFileError &failure) {
            // Both the refused rename and the refused link must surface as file_exists, so callers
            // need not know which path ran.
            EXPECT_TRUE(failure.TargetExists()) << failure.what();
        }
        EXPECT_EQ(Read(target_), "existing");
    } else {
        Save(target_, "copy", CommitMode::NoReplace, ops);
        EXPECT_EQ(Read(target_), "copy");
    }
    // Holds in all four cases: the target is the only name left, so the link path must also have
    // unlinked the temporary.
    EXPECT_EQ(Entries(), std::set<std::string>{"chart.cse"});
}

// Crosses both commit paths with a free and a taken target name.
INSTANTIATE_TEST_SUITE_P(Cases, AtomicFileNoReplaceTest,
                         testing::Values(NoReplaceCase{"RenameCreates", Step::None, false},
                                         NoReplaceCase{"RenameRefuses", Step::None, true},
                                         NoReplaceCase{"LinkCreates", Step::RenameNoReplace, false},
                                         NoReplaceCase{"LinkRefuses", Step::RenameNoReplace, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
